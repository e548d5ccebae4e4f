/*
 * Gives an arrow a new flight instead of letting it end: for each arrow with bounces left it finds
 * the nearest suitable enemy, and ReAim rewrites the arrow's flight data and removes its
 * DestroySignal. It must therefore run before the arrows marked with that signal are destroyed.
 */
#include "game/bonuses/RicochetProcessing.h"

#include <glm/geometric.hpp>

#include "data/config/PlayerUpgradesExtension.h"
#include "game/common/Components.h"
#include "game/shooting/BulletOnTrigger.h"
#include "game/shooting/BulletSpawner.h"
#include "game/upgrades/Components.h"

namespace Modules::RP::PlayerUpgrade {

using namespace Shooting::Components;

void RicochetProcessing::Run(Ecs::Systems&) {
    if (_upgrades->RicochetLevel <= 0) return;
    const int allowed =
        Data::PlayerUpgradesExtension::GetUpgrade(_config->NumberOfRicochet, _upgrades->RicochetLevel);
    for (int bullet : _bullets) {
        auto& ricocheted = _world->Get<Components::BulletRicocheted>(bullet);
        // With two bounces allowed, the count goes from 0 to 1 to 2, and the third time the arrow
        // is left alone.
        if (ricocheted.Count >= allowed) continue;
        // Counted before the search, so an attempt that finds no enemy uses up a bounce too.
        ++ricocheted.Count;
        const Engine::Transform* transform = _bullets.Get<ViewHub::SceneView>(bullet).Transform.Get();
        if (!transform) continue;
        const glm::vec3 from = transform->GetPosition();
        // The search result lives in members shared with ReAim, so it is cleared for each arrow;
        // otherwise an earlier arrow's target could carry over.
        _sqrMagnitude = NOT_NEAR;
        _nearEnemy = {};
        _nearEnemyEntity = {};
        for (int enemy : _enemies) {
            const Engine::Ref<Engine::Transform>& enemyTransform =
                _enemies.Get<ViewHub::SceneView>(enemy).Transform;
            if (!enemyTransform) continue;
            const glm::vec3 d = enemyTransform->GetPosition() - from;
            const float distance = glm::dot(d, d);
            // Both limits are squared distances, which saves the root: a minimum of 4 rules out
            // enemies within 2 units, such as one the arrow is still touching.
            if (distance < _sqrMagnitude && distance > _config->RicochetMinSqrDistance) {
                _sqrMagnitude = distance;
                _nearEnemy = enemyTransform;
                _nearEnemyEntity = _world->PackEntity(enemy);
            }
        }
        if (_sqrMagnitude < NOT_NEAR) ReAim(bullet, from);
    }
}

// Expects _nearEnemy to be set, which the distance check in Run ensures.
void RicochetProcessing::ReAim(int bullet, glm::vec3 from) {
    Bullet& record = _world->Get<Bullet>(bullet);
    record.Start = from;
    record.Target = _nearEnemy;
    record.TargetPosition = _nearEnemy->GetPosition();
    record.TargetEntity = _nearEnemyEntity;
    // Start, spawn time and flight time change together, so the new flight is timed from this
    // point.
    record.SpawnTime = _time->Time;
    record.FloatTime =
        Shooting::Systems::BulletSpawner::CalculateFlyTime(from, record.TargetPosition, _config->BulletSpeed);
    if (auto* trigger = _world->Get<BulletHitTrigger>(bullet).HitTrigger.Get()) trigger->SetActive(true);
    // Based on the normal damage, not on the last bounce: with 20 and a multiplier of 0.5, each
    // bounce deals 10.
    _world->Get<CustomDamage>(bullet).Value =
        _config->GetPlayerDamage(_upgrades->DamageIncreasedLevel, _upgrades->DamageBought) *
        _config->RicochetDmgMultiplier;
    _world->Del<RP::Components::DestroySignal>(bullet);
}

} // namespace Modules::RP::PlayerUpgrade
