#pragma once
// A capsule-shaped collider: a cylinder with round caps, Height long in total along Direction, of
// Radius around it, centred on Center. A height below twice the radius makes a sphere.
// Limitations: see Collider.h.
#include "platform/physics/Collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
public:
    // Radius of the caps and the cylinder, in the object's local space.
    float Radius = 0.5f;
    // Length from cap tip to cap tip, in the object's local space.
    float Height = 2.0f;
    // The local axis the capsule runs along.
    CapsuleDirection Direction = CapsuleDirection::Y;

    // The capsule in world space.
    ColliderGeometry GetWorldGeometry() const override;
    ColliderParams GetParams() const override {
        return {ColliderShape::Capsule, Center, glm::vec3(0.0f), Radius, Height, Direction, IsTrigger};
    }
};

} // namespace Engine
