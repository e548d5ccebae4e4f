/*
 * Binds to an entity at spawn, then writes each collision begin into that entity's signal; the
 * checks before the write drop contacts that have no live target.
 */
#include "physicsbridge/CollisionListener.h"

#include "physicsbridge/Components.h"
#include "physicsbridge/OtherEntity.h"
#include "platform/services/Log.h"

namespace Modules::UPhysics {

void CollisionListener::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    Entity = ecsWorld.PackEntity(ecsEntity);
    _world = &ecsWorld;
}

void CollisionListener::OnCollisionEnter(const Engine::Collision& collision) {
    if (GetSceneObject().IsMarkedForDestruction()) return;
    if (!_world) {
        // The flag limits the message to one per listener, however many contacts arrive before the
        // spawn.
        if (!_reportedUnbound) {
            _reportedUnbound = true;
            Engine::Log::Error("CollisionListener on '" + GetSceneObject().GetName() +
                               "' got a collision before its template was spawned; collisions are ignored "
                               "until it is");
        }
        return;
    }
    int entity = 0;
    if (!Entity.Unpack(*_world, entity)) return;
    // A signal still present from an earlier contact is reused, so both fields are written each
    // time and never mix two contacts.
    Collidied& signal = _world->Get<Collidied>(entity);
    signal.Collision = collision;
    // Without a transform a null object is passed on, which gives the null entity.
    const Engine::Transform* other = collision.Transform.Get();
    signal.Other = EntityOf(other ? other->GetSceneObject() : nullptr);
}

} // namespace Modules::UPhysics
