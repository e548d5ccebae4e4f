#pragma once
// Entity components of the physics bridge: the contact signals raised by the listeners (removed at the
// end of the frame by UPhysicsProvider's registration) and the rigid-body handle of RigidbodyRef.
// Several contacts before one frame run land on the same signal: the last one's data wins.
#include "platform/ecs/PackedEntity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Ref.h"

namespace Modules::UPhysics {

// Signal: a trigger contact began on the entity's TriggerListener.
struct Triggered {
    Engine::Ref<Engine::Collider> Collider; // the other collider
    Ecs::PackedEntity Other;                // its entity, or the null entity
};

// Signal: a collision began on the entity's CollisionListener.
struct Collidied {
    Engine::Collision Collision; // the engine's record of it
    Ecs::PackedEntity Other;     // the entity of the other party's object, or the null entity
};

struct RigidbodyComponent {
    Engine::Ref<Engine::Rigidbody> Rigidbody;
};

} // namespace Modules::UPhysics
