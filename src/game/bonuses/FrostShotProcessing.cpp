/*
 * Uses each hit signal twice, for the arrow's effect and for the enemy's slow-down, with one
 * multiplier looked up for the whole frame.
 */
#include "game/bonuses/FrostShotProcessing.h"

#include "data/config/PlayerUpgradesExtension.h"
#include "game/enemy/Components.h"
#include "game/enemy/EnemyAnimations.h"
#include "game/shooting/BulletAnimations.h"

namespace Modules::RP::PlayerUpgrade {

using namespace Shooting::Components;

void FrostShotProcessing::Run(Ecs::Systems&) {
    if (_hits.Count() == 0 || _upgrades->FrostLevel <= 0) return;
    const float multiplier =
        Data::PlayerUpgradesExtension::GetUpgrade(_config->FrostSpeedMultiplier, _upgrades->FrostLevel);
    for (int entity : _hits) {
        const BulletHittedEnemySignal& hit = _hits.Get<BulletHittedEnemySignal>(entity);
        int bullet = 0;
        // The arrow may be gone or have no animations; the enemy is slowed all the same.
        if (hit.Bullet.Unpack(*_world, bullet))
            if (const auto* effects = _world->TryGet<BulletAnimations>(bullet))
                if (auto* animations = effects->Animations.Get()) animations->OnFrost();
        int enemy = 0;
        if (!hit.Enemy.Unpack(*_world, enemy) || !_world->Has<Enemy::Components::Enemy>(enemy)) continue;
        // Fetched without a check, so an entity with Enemy must also have SpeedChanger.
        auto& changer = _world->Get<Enemy::Components::SpeedChanger>(enemy);
        // Assigned, not multiplied, so hits do not stack: with a multiplier of 0.5, a second hit
        // leaves the speed at 0.5, not 0.25.
        changer.SpeedMultiplier = multiplier;
        changer.RemainingTime = _config->FrostActiveTime;
        if (auto* animations = _world->Get<Enemy::Components::Enemy>(enemy).Animations.Get()) {
            animations->ChangeAnimationSpeed(multiplier);
            animations->OnFrost();
        }
    }
}

} // namespace Modules::RP::PlayerUpgrade
