/*
 * Works out the bar's maximum from the configuration and bought upgrades, then applies the saved
 * health.
 */
#include "game/player/PlayerHPInit.h"

#include "data/config/PlayerUpgradesExtension.h"
#include "data/progress/PlayerDataSerializer.h"

namespace Modules::RP::Player::Systems {

void PlayerHPInit::Run(Ecs::Systems&) {
    if (_spawned.Count() == 0) return;
    for (int entity : _players) {
        auto& player = _players.Get<Components::Player>(entity);
        float maxHP = _config->PlayerHP;
        if (_upgrades->MoreHPLevel >= 1)
            maxHP *= Data::PlayerUpgradesExtension::GetUpgrade(_config->PlayerHPMultiplier,
                                                               _upgrades->MoreHPLevel);
        // With maxHP 100, HealthUpgradeValue 0.1 and HealthBought 3 the maximum is 100 + 0.1 * 300
        // = 130.
        if (Engine::Slider* bar = player.HPBar.Get())
            bar->SetMaxValue(maxHP + _config->HealthUpgradeValue *
                                         (maxHP * static_cast<float>(_upgrades->HealthBought)));
        // SetHP caps at the bar's maximum, so the new maximum has to be in place first.
        player.SetHP(Data::PlayerDataSerializer::GetHP());
    }
}

} // namespace Modules::RP::Player::Systems
