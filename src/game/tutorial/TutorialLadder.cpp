/*
 * Puts listed enemies partway up a ladder, already climbing, when the ladder's entity is
 * initialised. EntityInit reads the ladder's two ends once, then for each climber finds its
 * entity, takes it off navigation, fills in a Climbing record, places its body and starts the
 * climb animation. It depends on order: the entity must already have its Ladder component, and the
 * climbers must have been spawned before. A bad entry is logged and skipped, while a ladder
 * without usable ends stops the whole setup.
 */
#include "game/tutorial/TutorialLadder.h"

#include "game/enemy/Components.h"
#include "game/enemy/EnemyAnimations.h"
#include "game/level/InteractionComponents.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/services/Log.h"
#include "view/EntityRef.h"
#include "view/SceneView.h"
#include "view/toolbox/Components.h"

namespace Modules::RP::Tutorial::ViewComponents {

void TutorialLadder::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    using InteractionObject::Components::Climbing;
    using InteractionObject::Components::Ladder;
    const std::string where = "TutorialLadder on '" + GetSceneObject().GetName() + "'";
    const Ladder* ladder = ecsWorld.TryGet<Ladder>(ecsEntity);
    if (!ladder) {
        Engine::Log::Error(where + ": its entity is no ladder (list it in a LadderTemplate's _components); "
                                   "no one is put on it");
        return;
    }
    const Engine::Transform* foot = ladder->Begin.Get();
    const Engine::Transform* top = ladder->End.Get();
    if (!foot || !top) {
        Engine::Log::Error(where + ": the ladder has no foot or top; no one is put on it");
        return;
    }
    const glm::vec3 begin = foot->GetPosition();
    const glm::vec3 end = top->GetPosition();
    // Packed, so that a Climbing record can later tell whether its ladder entity still exists.
    const Ecs::PackedEntity packed = ecsWorld.PackEntity(ecsEntity);

    for (std::size_t i = 0; i < _climbers.size(); ++i) {
        const std::string which = where + ": _climbers[" + std::to_string(i) + "]";
        ViewHub::ViewElement* element = _climbers[i].Get();
        if (!element) {
            Engine::Log::Error(which + " is not set; it is skipped");
            continue;
        }
        const ViewHub::EntityRef* ref = element->GetSceneObject().GetComponent<ViewHub::EntityRef>();
        int climber = -1;
        // The order of the tests matters: climber holds a valid index only after Unpack succeeds,
        // and the two Has calls use it. SceneView is required here because the placement below
        // reads it without a test.
        if (!ref || !ref->Entity.Unpack(ecsWorld, climber) ||
            !ecsWorld.Has<Enemy::Components::Enemy>(climber) || !ecsWorld.Has<ViewHub::SceneView>(climber)) {
            Engine::Log::Error(which + " ('" + element->GetSceneObject().GetName() +
                               "') is not an enemy spawned before the ladder; it is left out");
            continue;
        }
        // Navigation is switched off first, as an enabled agent would steer the body away from the
        // ladder. Removing the reference also hides the agent from code that looks it up by
        // component. An enemy listed twice has no reference left the second time, and the block is
        // skipped.
        if (auto* agent = ecsWorld.TryGet<Toolbox::NavMeshAgentRef>(climber)) {
            if (Engine::NavMeshAgent* navigation = agent->Ref.Get()) navigation->enabled = false;
            ecsWorld.Del<Toolbox::NavMeshAgentRef>(climber);
        }
        Climbing& climb = ecsWorld.Get<Climbing>(climber);
        // Get may return a record that already exists, so it is reset to keep old values from
        // mixing with the new ones.
        climb = Climbing{};
        climb.Ladder = packed;
        climb.BeginTransform = ladder->Begin;
        climb.EndTransform = ladder->End;
        climb.BeginPosition = begin;
        climb.EndPosition = end;
        // Interpolates from foot to top: with the foot at height 0, the top at 4 and _climbHeight
        // 0.5, the body is placed at height 2. The rotation is set to identity, whichever way the
        // ladder faces.
        if (Engine::Transform* body = ecsWorld.Get<ViewHub::SceneView>(climber).Transform.Get())
            body->SetPositionAndRotation(begin + (end - begin) * _climbHeight,
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* animations = ecsWorld.Get<Enemy::Components::Enemy>(climber).Animations.Get())
            animations->OnClimb(true, true);
    }
}

} // namespace Modules::RP::Tutorial::ViewComponents
