/*
 * Hands the authored body over once, at spawn; a later change to _rb doesn't reach the entity.
 */
#include "physicsbridge/RigidbodyRef.h"

#include "physicsbridge/Components.h"

namespace Modules::UPhysics {

void RigidbodyRef::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    ecsWorld.Get<RigidbodyComponent>(ecsEntity).Rigidbody = _rb;
}

} // namespace Modules::UPhysics
