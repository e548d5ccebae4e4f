#pragma once
// A sphere-shaped collider of Radius around Center.
// Limitations: see Collider.h; the radius grows with the largest axis of the object's world scale.
#include "platform/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
public:
    // Radius in the object's local space.
    float Radius = 0.5f;

    // The sphere in world space.
    ColliderGeometry GetWorldGeometry() const override;
    ColliderParams GetParams() const override {
        return {ColliderShape::Sphere, Center, glm::vec3(0.0f), Radius, 0.0f, CapsuleDirection::Y, IsTrigger};
    }
};

} // namespace Engine
