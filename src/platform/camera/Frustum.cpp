/*
 * Extracts six inward-facing planes from a matrix and tests points, spheres and boxes against them
 * one plane at a time. A shape is rejected as soon as one plane has it wholly outside.
 */
#include "platform/camera/Frustum.h"

namespace Engine {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    // Each clip-space bound -w <= x, y, z <= w is a plane in the source space: row3 +- row_i.
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum frustum;
    frustum._planes[Left] = row(3) + row(0);
    frustum._planes[Right] = row(3) - row(0);
    frustum._planes[Bottom] = row(3) + row(1);
    frustum._planes[Top] = row(3) - row(1);
    frustum._planes[Near] = row(3) + row(2);
    frustum._planes[Far] = row(3) - row(2);
    for (glm::vec4& plane : frustum._planes) {
        const float length = glm::length(glm::vec3(plane));
        // Dividing all four components turns the offset into a true distance, which the sphere
        // test needs for its comparison with the radius.
        if (length > 0.0f) plane /= length;
    }
    return frustum;
}

bool Frustum::Contains(glm::vec3 point) const {
    for (const glm::vec4& plane : _planes) {
        if (glm::dot(glm::vec3(plane), point) + plane.w < 0.0f) return false;
    }
    return true;
}

bool Frustum::Intersects(glm::vec3 center, float radius) const {
    for (const glm::vec4& plane : _planes) {
        if (glm::dot(glm::vec3(plane), center) + plane.w < -radius) return false;
    }
    return true;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const glm::vec4& plane : _planes) {
        const glm::vec3 normal(plane);
        // Distance of the corner furthest along the normal.
        const float reach = glm::dot(glm::abs(normal), bounds.Extents);
        // With normal (0.6, 0.8, 0) and extents (1, 2, 3) reach is 0.6 + 1.6 = 2.2, so the box is
        // rejected only when its center is more than 2.2 behind the plane.
        if (glm::dot(normal, bounds.Center) + plane.w + reach < 0.0f) return false;
    }
    return true;
}

} // namespace Engine
