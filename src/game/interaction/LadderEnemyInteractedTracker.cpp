/*
 * Joins a triggered ladder to the entity that entered it by adding Climbing, whose packed ladder
 * is what LadderDisappearProcessing later compares to find its climbers.
 */
#include "game/interaction/LadderEnemyInteractedTracker.h"

#include "platform/scene/Transform.h"

namespace Modules::RP::InteractionObject::Systems {

void LadderEnemyInteractedTracker::Run(Ecs::Systems&) {
    if (_gamePlay.Count() == 0) return;
    for (int ladder : _ladders) {
        int other = 0;
        if (!_ladders.Get<UPhysics::Triggered>(ladder).Other.Unpack(*_world, other)) continue;
        // This also settles an entity that enters two ladders in one frame: the first one handled
        // wins.
        if (_world->Has<Components::Climbing>(other) || _world->Has<Enemy::Components::EnemyWithLadder>(other))
            continue;
        const Components::Ladder& record = _ladders.Get<Components::Ladder>(ladder);
        Components::Climbing& climb = _world->Add<Components::Climbing>(other);
        climb.Ladder = _world->PackEntity(ladder);
        climb.StartTime = 0.0f;
        climb.BeginTransform = record.Begin;
        climb.EndTransform = record.End;
        // A missing foot or top leaves its position unassigned here, and the climb still starts.
        if (const Engine::Transform* begin = record.Begin.Get()) climb.BeginPosition = begin->GetPosition();
        if (const Engine::Transform* end = record.End.Get()) climb.EndPosition = end->GetPosition();
    }
}

} // namespace Modules::RP::InteractionObject::Systems
