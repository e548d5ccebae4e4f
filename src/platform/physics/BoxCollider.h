#pragma once
// A box-shaped collider: a box of Size around Center, turned with its object.
// Limitations: see Collider.h; sizes are taken as absolute values.
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    // Edge lengths in the object's local space.
    glm::vec3 Size{1.0f};

    // The box in world space.
    ColliderGeometry GetWorldGeometry() const override;
    ColliderParams GetParams() const override {
        return {ColliderShape::Box, Center, Size, 0.0f, 0.0f, CapsuleDirection::Y, IsTrigger};
    }
};

} // namespace Engine
