#pragma once
// The six planes of a camera's view volume, for telling whether points, spheres and boxes can be seen.
// Planes face inwards: a point is inside when it is on the positive side of all six.
// Limitations: the box and sphere tests are conservative: a shape near a corner of the volume, outside
// it but not wholly behind any one plane, counts as visible (renderers draw a little too much, never
// too little).
#include <array>

#include <glm/glm.hpp>

#include "platform/scene/Bounds.h"

namespace Engine {

class Frustum {
public:
    enum Plane { Left, Right, Bottom, Top, Near, Far };

    Frustum() = default;
    // The volume a view-projection matrix maps into the clip cube [-1, 1]^3.
    static Frustum FromMatrix(const glm::mat4& viewProjection);

    // True when the point is inside or on the boundary.
    bool Contains(glm::vec3 point) const;
    // True unless the sphere is wholly outside one plane.
    bool Intersects(glm::vec3 center, float radius) const;
    // True unless the box is wholly outside one plane.
    bool Intersects(const Bounds& bounds) const;

    // Plane `index` as (normal, offset) with unit normal: signed distance = dot(normal, p) + offset.
    const glm::vec4& GetPlane(int index) const { return _planes[static_cast<std::size_t>(index)]; }

private:
    std::array<glm::vec4, 6> _planes{};
};

} // namespace Engine
