/*
 * Remembers its entity at spawn and turns each trigger begin into a signal there. Unlike
 * CollisionListener, it drops contacts before the spawn without logging them.
 */
#include "physicsbridge/TriggerListener.h"

#include "physicsbridge/Components.h"
#include "physicsbridge/OtherEntity.h"

namespace Modules::UPhysics {

void TriggerListener::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    Entity = ecsWorld.PackEntity(ecsEntity);
    _world = &ecsWorld;
}

void TriggerListener::OnTriggerEnter(Engine::Collider& other) {
    if (Entity.IsNull() || !_world || GetSceneObject().IsMarkedForDestruction()) return;
    int entity = 0;
    if (!Entity.Unpack(*_world, entity)) return;
    // Both fields are overwritten, so a second contact before removal replaces the first.
    Triggered& signal = _world->Get<Triggered>(entity);
    signal.Collider = other;
    signal.Other = EntityOf(&other.GetSceneObject());
}

} // namespace Modules::UPhysics
