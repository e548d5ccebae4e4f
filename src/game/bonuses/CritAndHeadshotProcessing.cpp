/*
 * Walks the frame's hit signals and rewrites their CustomDamage in place, so a system that reads
 * the signals later in the frame, such as LifeDrainProcessing, works with the raised damage. The
 * two rolls are independent, each with its own run of misses, and one hit can succeed at both.
 */
#include "game/bonuses/CritAndHeadshotProcessing.h"

#include "data/config/PlayerUpgradesExtension.h"
#include "game/enemy/Components.h"
#include "game/enemy/EnemyAnimations.h"
#include "game/upgrades/Components.h"
#include "platform/scene/Random.h"

namespace Modules::RP::PlayerUpgrade {

namespace {
// The enemy's animations when the enemy is alive and has them.
Enemy::SceneComponents::EnemyAnimations* AnimationsOf(Ecs::World& world, Ecs::PackedEntity packed) {
    int enemy = 0;
    if (!packed.Unpack(world, enemy)) return nullptr;
    const auto* record = world.TryGet<Enemy::Components::Enemy>(enemy);
    return record ? record->Animations.Get() : nullptr;
}
} // namespace

void CritAndHeadshotProcessing::Run(Ecs::Systems&) {
    if (_hits.Count() == 0) return;
    using Data::PlayerUpgradesExtension::GetUpgrade;
    const Data::PlayerUpgrades& u = *_upgrades;
    for (int entity : _hits) {
        auto& hit = _hits.Get<Shooting::Components::BulletHittedEnemySignal>(entity);
        int bullet = 0;
        // An arrow whose entity is already gone is not counted either. Uncounted hits still roll,
        // at the plain chance, and their success also clears the run of misses.
        const bool counted =
            hit.Bullet.Unpack(*_world, bullet) && !_world->Has<Components::BulletRicocheted>(bullet);
        if (u.CritLevel > 0) {
            float chance = GetUpgrade(_config->CritChance, u.CritLevel);
            if (counted) {
                // The count is used before it grows, so the first hit rolls the plain chance. With
                // a base of 0.1 and a step of 0.02, the hit after three misses rolls 0.16.
                chance += _config->EachNonCritIncreaseChance * static_cast<float>(_numberOfNonCrit);
                ++_numberOfNonCrit;
            }
            if (Engine::Random::Value() <= chance) {
                _numberOfNonCrit = 0;
                float damage = hit.CustomDamage;
                // Damage below 1 means that the hit carries none of its own.
                if (damage < 1.0f) damage = _config->GetPlayerDamage(u.DamageIncreasedLevel, u.DamageBought);
                hit.CustomDamage = damage * GetUpgrade(_config->CritDamageMultiplier, u.CritLevel);
                if (auto* animations = AnimationsOf(*_world, hit.Enemy)) animations->OnCrit();
            }
        }
        if (u.HeadShotLevel > 0) {
            float chance = GetUpgrade(_config->HeadshotChance, u.HeadShotLevel);
            if (counted) {
                chance += _config->EachNonHeadshotIncreaseChance * static_cast<float>(_numberOfNonHeadshot);
                ++_numberOfNonHeadshot;
            }
            if (Engine::Random::Value() <= chance) {
                _numberOfNonHeadshot = 0;
                // Assigned, not multiplied, so a critical hit's product is discarded, though its
                // animation has been triggered.
                hit.CustomDamage = HeadshotDamage;
                if (auto* animations = AnimationsOf(*_world, hit.Enemy)) animations->OnHeadshoot();
            }
        }
    }
}

} // namespace Modules::RP::PlayerUpgrade
