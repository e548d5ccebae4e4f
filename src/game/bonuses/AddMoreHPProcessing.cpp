/*
 * Rebuilds the maximum from the config and the current upgrade levels in each signalled frame,
 * instead of adding to the previous maximum.
 */
#include "game/bonuses/AddMoreHPProcessing.h"

#include "data/config/PlayerUpgradesExtension.h"
#include "data/progress/PlayerDataSerializer.h"

namespace Modules::RP::PlayerUpgrade {

void AddMoreHPProcessing::Run(Ecs::Systems&) {
    if (_signals.Count() == 0) return;
    const Data::GameConfig& config = *_config;
    float maxHP = config.PlayerHP;
    if (_upgrades->MoreHPLevel > 0)
        maxHP *= Data::PlayerUpgradesExtension::GetUpgrade(config.PlayerHPMultiplier, _upgrades->MoreHPLevel);
    // The bought share is taken from the already multiplied maximum: with base 100, multiplier
    // 1.5, HealthUpgradeValue 0.1 and 2 bought, 150 + 0.1 * 150 * 2 = 180.
    maxHP += config.HealthUpgradeValue * maxHP * static_cast<float>(_upgrades->HealthBought);
    for (int entity : _players) {
        auto& player = _players.Get<Player::Components::Player>(entity);
        // The bar gets its new maximum before SetHP, so the range is already in place when the
        // health changes.
        if (Engine::Slider* bar = player.HPBar.Get()) bar->SetMaxValue(maxHP);
        player.SetHP(maxHP - config.PlayerHP + player.CurrentHP);
        Data::PlayerDataSerializer::SaveHP(player.CurrentHP);
    }
}

} // namespace Modules::RP::PlayerUpgrade
