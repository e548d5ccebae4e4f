/*
 * Ages each Reload and removes it when spent, which puts the archer back into PlayerTryToShoot's
 * _ready filter.
 */
#include "game/player/PlayerReloadProcessing.h"

namespace Modules::RP::Player::Systems {

void PlayerReloadProcessing::Run(Ecs::Systems&) {
    if (_gamePlay.Count() == 0) return;
    for (int entity : _reloads) {
        auto& reload = _reloads.Get<Components::Reload>(entity);
        reload.RemainingTime -= _time->DeltaTime;
        if (reload.RemainingTime <= 0.0f) _world->Del<Components::Reload>(entity);
    }
}

} // namespace Modules::RP::Player::Systems
