/*
 * Moves enemies in two loops that differ in how the goal is stored: a live transform read again
 * every frame, or a fixed point. An enemy with both follows the transform, because _forward
 * excludes TargetedEntity. EnemyStep is also called by LadderEnemyMoveProcessing, so a change to
 * it affects ladder carriers too.
 */
#include "game/enemy/EnemyMoveProcessing.h"

#include "platform/scene/Rotation.h"
#include "utils/SceneObjectExtensions.h"
#include "utils/VectorExtensions.h"

namespace Modules::RP::Enemy::Systems {

// For example, 0.02 s at speed 3 with a multiplier of 0.5 gives 0.03 units. Without a Config the
// step is 0 and the enemy stands still.
float EnemyStep(const Components::Enemy& enemy, const Components::SpeedChanger* changer, float deltaTime) {
    float step = deltaTime * (enemy.Config ? enemy.Config->Speed : 0.0f);
    if (changer) step *= changer->SpeedMultiplier;
    return step;
}

void EnemyMoveProcessing::Run(Ecs::Systems&) {
    if (_gamePlay.Count() == 0) return;
    const float deltaTime = _time->DeltaTime;
    for (int entity : _targeted) {
        auto& target = _targeted.Get<Components::TargetedEntity>(entity);
        if (!target.TargetEntity.IsAlive(*_world)) {
            _world->Del<Components::TargetedEntity>(entity);
            continue;
        }
        Engine::Transform* goal = target.Target.Get();
        Engine::Transform* self = _targeted.Get<ViewHub::SceneView>(entity).Transform.Get();
        // The target entity can be alive while its transform is missing; the enemy then waits and
        // keeps its target.
        if (!goal || !self) continue;
        const float step =
            EnemyStep(_targeted.Get<Components::Enemy>(entity), _speedChangers->TryGet(entity), deltaTime);
        const glm::vec3 old = self->GetPosition();
        const glm::vec3 moved = Utils::MoveTowards(old, goal->GetPosition(), step);
        self->SetPosition(moved);
        const glm::vec3 displacement = moved - old;
        // A zero displacement has no direction to look in; it occurs at the goal or with a step of
        // 0.
        if (glm::dot(displacement, displacement) > 0.0f)
            self->SetRotation(Engine::LookRotation(displacement));
    }
    for (int entity : _forward) {
        Engine::SceneObject* object = _forward.Get<ViewHub::SceneView>(entity).SceneObject.Get();
        if (!object) continue;
        const float step =
            EnemyStep(_forward.Get<Components::Enemy>(entity), _speedChangers->TryGet(entity), deltaTime);
        Utils::MoveTowards(*object, _forward.Get<Components::MoveForward>(entity).Target, step, true);
    }
}

} // namespace Modules::RP::Enemy::Systems
