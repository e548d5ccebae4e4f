#include "game/bonuses/HealProcessing.h"

namespace Modules::RP::PlayerUpgrade {

void HealProcessing::Run(Ecs::Systems&) {
    if (_signals.Count() == 0) return;
    for (int entity : _players) {
        auto& player = _players.Get<Player::Components::Player>(entity);
        // Without a bar (a content error) there is no maximum to heal to.
        if (Engine::Slider* bar = player.HPBar.Get()) player.SetHP(bar->GetMaxValue());
    }
}

} // namespace Modules::RP::PlayerUpgrade
