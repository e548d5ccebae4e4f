/*
 * Starts attack animations for enemies whose target is the player, at most once per check
 * interval. It deals no damage itself: it only plays the attack and records the time for the
 * reload.
 */
#include "game/enemy/EnemyCanAttackTracker.h"

#include <cmath>

#include "game/enemy/EnemyAnimations.h"
#include "game/player/Components.h"

namespace Modules::RP::Enemy::Systems {

void EnemyCanAttackTracker::Run(Ecs::Systems&) {
    if (_enemies.Count() == 0) return;
    const float now = _time->Time;
    // The interval is shared by all enemies, so a reload that ends between two checks waits for
    // the next one.
    if (!(now - _lastCheckTime > _checkEvery)) return;
    _lastCheckTime = now;
    for (int entity : _enemies) {
        const auto& target = _enemies.Get<Components::TargetedEntity>(entity);
        int targetEntity = 0;
        if (!target.TargetEntity.Unpack(*_world, targetEntity)) continue;
        if (!_world->Has<Player::Components::Player>(targetEntity)) continue;
        const Components::Enemy& enemy = _enemies.Get<Components::Enemy>(entity);
        // Adds the record on first use with time 0, so the first attack also needs the clock to
        // have reached ReloadTime.
        auto& reload = _world->Get<Components::Reload>(entity);
        if (!enemy.Config || now - reload.LastAttackTime < enemy.Config->ReloadTime) continue;
        const Engine::Transform* self = _enemies.Get<ViewHub::SceneView>(entity).Transform.Get();
        const Engine::Transform* goal = target.Target.Get();
        if (!self || !goal) continue;
        const glm::vec3 e = self->GetPosition();
        const glm::vec3 p = goal->GetPosition();
        const glm::vec3 offset = e - p;
        // The height test stops an enemy at the foot of the wall from striking a target above it,
        // even when the distance would allow it.
        if (std::abs(e.y - p.y) < 0.5f && glm::dot(offset, offset) <= enemy.Config->AttackSqrRange()) {
            if (SceneComponents::EnemyAnimations* animations = enemy.Animations.Get()) animations->OnAttack();
            reload.LastAttackTime = now;
        }
    }
}

} // namespace Modules::RP::Enemy::Systems
