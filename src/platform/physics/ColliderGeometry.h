#pragma once
// A collider's shape as it stands in the world: where its centre is, how it is turned and how big it
// is once the object's world scale is applied. Physics builds its shapes from this; bounds and
// debugging read it too.
// Limitations: scale is the transform's lossy scale taken as absolute values; a sphere takes the largest
// axis, a capsule's radius the larger of the two axes across it.
#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Bounds.h"

namespace Engine {

enum class ColliderShape { Box, Sphere, Capsule };

// The axis a capsule runs along, in its object's local frame.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// A collider's own settings in its object's local space (before the transform is applied); equal
// settings on an unmoved object give the same world geometry.
struct ColliderParams {
    ColliderShape Shape = ColliderShape::Box;
    glm::vec3 Center{0.0f};
    glm::vec3 Size{0.0f}; // box
    float Radius = 0.0f;  // sphere and capsule
    float Height = 0.0f;  // capsule
    CapsuleDirection Axis = CapsuleDirection::Y;
    bool Trigger = false;
    friend bool operator==(const ColliderParams&, const ColliderParams&) = default;
};

struct ColliderGeometry {
    ColliderShape Shape = ColliderShape::Box;
    glm::vec3 Position{0.0f};                    // world centre of the shape
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation of the shape
    glm::vec3 HalfExtents{0.5f};                 // box: half sizes along its own axes
    float Radius = 0.5f;                         // sphere and capsule
    float HalfHeight = 0.0f;                     // capsule: half the straight part between the caps
    CapsuleDirection Axis = CapsuleDirection::Y; // capsule

    // The world box around the shape.
    Bounds GetBounds() const {
        glm::vec3 local(0.0f);
        switch (Shape) {
        case ColliderShape::Box:
            local = HalfExtents;
            break;
        case ColliderShape::Sphere:
            return {Position, glm::vec3(Radius)};
        case ColliderShape::Capsule:
            local = glm::vec3(Radius);
            local[static_cast<int>(Axis)] += HalfHeight;
            break;
        }
        const glm::mat3 basis = glm::mat3_cast(Rotation);
        glm::vec3 extents(0.0f);
        for (int axis = 0; axis < 3; ++axis) extents += glm::abs(basis[axis]) * local[axis];
        return {Position, extents};
    }
};

} // namespace Engine
