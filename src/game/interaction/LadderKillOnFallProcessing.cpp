/*
 * Crushes enemies under a fallen ladder by sweeping a sphere from its foot to its top. Enemies
 * found are only marked with DestroySignal here. The LadderFallen record is then removed, so each
 * fall is cast at most once.
 */
#include "game/interaction/LadderKillOnFallProcessing.h"

#include <glm/geometric.hpp>

#include "game/common/Components.h"
#include "physicsbridge/OtherEntity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"

namespace Modules::RP::InteractionObject::Systems {

void LadderKillOnFallProcessing::Run(Ecs::Systems&) {
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    for (int entity : _landed) {
        const Components::LadderFallen& fallen = _landed.Get<Components::LadderFallen>(entity);
        const Engine::Transform* begin = fallen.Begin.Get();
        const Engine::Transform* end = fallen.End.Get();
        if (physics && begin && end) {
            const glm::vec3 origin = begin->GetPosition();
            const glm::vec3 line = end->GetPosition() - origin;
            const float distance = glm::length(line);
            // A foot at (0, 0, 0) and a top at (0, 0, 4) give distance 4 and direction (0, 0, 1).
            // If both coincide, dividing by the length would give NaN, so a fixed unit direction
            // stands in.
            const glm::vec3 direction = distance > 0.0f ? line / distance : glm::vec3(0.0f, 0.0f, 1.0f);
            const int count = physics->SphereCastAll(origin, CrushRadius, direction, _hits, distance,
                                                     physics->GetSettings().GetMask({"Enemy"}));
            // The hit buffer is reused for each ladder, so entries from count onward may be left
            // from an earlier cast.
            for (int i = 0; i < count; ++i) {
                const Engine::Collider* collider = _hits[static_cast<std::size_t>(i)].Collider.Get();
                int hit = 0;
                if (!collider || !UPhysics::EntityOf(&collider->GetSceneObject()).Unpack(*_world, hit))
                    continue;
                if (_world->Has<Enemy::Components::Enemy>(hit) && !_world->Has<Components::Climbing>(hit))
                    _world->Get<RP::Components::DestroySignal>(hit);
            }
        }
        // Done even when nothing could be cast, so the record is not tried again.
        _world->Del<Components::LadderFallen>(entity);
    }
}

} // namespace Modules::RP::InteractionObject::Systems
