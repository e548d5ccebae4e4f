/*
 * Passes each strike from the attacker to its target as damage, skipping targets that no longer
 * exist; an attacker without a config still raises the signal, with zero damage.
 */
#include "game/enemy/EnemyAttackedProcessing.h"

namespace Modules::RP::Enemy::Systems {

void EnemyAttackedProcessing::Run(Ecs::Systems&) {
    for (int entity : _attacked) {
        int target = 0;
        if (!_attacked.Get<Components::TargetedEntity>(entity).TargetEntity.Unpack(*_world, target)) continue;
        const Components::Enemy& enemy = _attacked.Get<Components::Enemy>(entity);
        _world->Get<Components::EnemyHittedSignal>(target).Damage =
            enemy.Config ? enemy.Config->Damage : 0.0f;
    }
}

} // namespace Modules::RP::Enemy::Systems
