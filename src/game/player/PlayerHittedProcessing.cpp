#include "game/player/PlayerHittedProcessing.h"

#include "feedback/Misc.h"
#include "feedback/SoundController.h"
#include "game/common/Components.h"

namespace Modules::RP::Player::Systems {

void PlayerHittedProcessing::Run(Ecs::Systems&) {
    bool hit = false;
    for (int entity : _hitted) {
        auto& player = _hitted.Get<Components::Player>(entity);
        player.SetHP(player.CurrentHP - _hitted.Get<Enemy::Components::EnemyHittedSignal>(entity).Damage);
        if (player.CurrentHP <= 0.0f) _world->Get<Modules::RP::Components::DestroySignal>(entity);
        hit = true;
    }
    if (!hit) return;
    if (SoundController* sound = SoundController::Instance()) sound->OnPlayerHit();
    Misc::PlayVibro(Engine::Haptics::HapticStrength::Rigid);
}

} // namespace Modules::RP::Player::Systems
