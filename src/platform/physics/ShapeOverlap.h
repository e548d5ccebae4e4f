#pragma once
// How far apart two collider shapes placed in the world are: the narrow test of trigger pairs, which
// only need "overlapping", "near" or "apart" (no contact points), so they skip the general contact
// machinery.
// Limitations: for two boxes the gap is the widest one along a separating axis, a lower bound of the
// true distance (exact when faces are parallel); a box–capsule gap comes from a convex search along
// the segment (exact to about 1/10000 of the capsule's length).
#include <glm/glm.hpp>

#include "platform/physics/ColliderGeometry.h"

namespace Engine {

// A shape in world space.
struct WorldShape {
    ColliderShape Shape = ColliderShape::Box;
    glm::vec3 Center{0.0f};
    glm::mat3 Basis{1.0f};        // the shape's axes (columns)
    glm::vec3 HalfExtents{0.5f};  // box
    float Radius = 0.5f;          // sphere and capsule
    glm::vec3 SegmentA{0.0f};     // capsule: the ends of its straight part
    glm::vec3 SegmentB{0.0f};

    // A shape from a collider's world geometry.
    static WorldShape From(const ColliderGeometry& geometry);
    // A shape of the given size at a world position and rotation (sizes as in ColliderGeometry).
    static WorldShape Make(ColliderShape shape, glm::vec3 center, glm::quat rotation, glm::vec3 halfExtents,
                           float radius, float halfHeight, CapsuleDirection axis);
};

// The gap between the shapes: 0 or less when they touch or overlap. A gap wider than `limit` may come
// back as any value above `limit` (the bounding spheres settle it early).
float ShapeGap(const WorldShape& a, const WorldShape& b, float limit);

} // namespace Engine
