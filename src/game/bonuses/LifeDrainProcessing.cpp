/*
 * Converts the damage in the hit signals into health for the archer, so it has to run after
 * CritAndHeadshotProcessing to count the raised damage. With a multiplier of 0.1, a hit of 20
 * gives 2 health.
 */
#include "game/bonuses/LifeDrainProcessing.h"

#include "data/config/PlayerUpgradesExtension.h"

namespace Modules::RP::PlayerUpgrade {

void LifeDrainProcessing::Run(Ecs::Systems&) {
    if (_hits.Count() == 0 || _upgrades->LifeDrainLevel <= 0) return;
    const float multiplier =
        Data::PlayerUpgradesExtension::GetUpgrade(_config->DamageToLifeMultiplier, _upgrades->LifeDrainLevel);
    for (int entity : _hits) {
        float damage = _hits.Get<Shooting::Components::BulletHittedEnemySignal>(entity).CustomDamage;
        // The same threshold as in CritAndHeadshotProcessing: below 1, the normal damage applies.
        if (damage < 1.0f)
            damage = _config->GetPlayerDamage(_upgrades->DamageIncreasedLevel, _upgrades->DamageBought);
        for (int player : _players) {
            auto& archer = _players.Get<Player::Components::Player>(player);
            archer.SetHP(archer.CurrentHP + damage * multiplier);
        }
    }
}

} // namespace Modules::RP::PlayerUpgrade
