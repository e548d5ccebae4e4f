#pragma once
// One result of a ray or sphere cast: the collider hit, where and at what distance.
// Limitations: handles, so a result read after its collider was destroyed names nothing.
#include <glm/glm.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    // The collider hit.
    Ref<Engine::Collider> Collider;
    // Its rigid body's transform, or the collider's own transform when it has no rigid body.
    Ref<Engine::Transform> Transform;
    // Its rigid body (null for a static collider).
    Ref<Engine::Rigidbody> Rigidbody;
    // World point of impact (a sphere cast: where the sphere first touches the collider).
    glm::vec3 Point{0.0f};
    // World surface normal at the point, towards the caster.
    glm::vec3 Normal{0.0f};
    // Distance travelled along the cast before the hit.
    float Distance = 0.0f;
};

} // namespace Engine
