#pragma once
// An axis-aligned box in world (or any one) space: a center and half-sizes. Renderers, cameras and
// physics use it for visibility and overlap tests.
// Limitations: boxes only grow to stay axis-aligned, so a transformed box is the box around the
// transformed corners (looser than the rotated shape).
#include <glm/glm.hpp>

namespace Engine {

struct Bounds {
    glm::vec3 Center{0.0f};
    glm::vec3 Extents{0.0f}; // half the size on each axis, never negative

    // The box spanning two corners (in any order).
    static Bounds FromMinMax(glm::vec3 a, glm::vec3 b) {
        const glm::vec3 lo = glm::min(a, b);
        const glm::vec3 hi = glm::max(a, b);
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    glm::vec3 GetMin() const { return Center - Extents; }
    glm::vec3 GetMax() const { return Center + Extents; }
    glm::vec3 GetSize() const { return Extents * 2.0f; }

    // True when `point` is inside or on the surface.
    bool Contains(glm::vec3 point) const {
        const glm::vec3 d = glm::abs(point - Center);
        return d.x <= Extents.x && d.y <= Extents.y && d.z <= Extents.z;
    }
    // True when the two boxes overlap or touch.
    bool Intersects(const Bounds& other) const {
        const glm::vec3 d = glm::abs(other.Center - Center);
        const glm::vec3 reach = Extents + other.Extents;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
    // Grows the box to include `point`.
    void Encapsulate(glm::vec3 point) {
        *this = FromMinMax(glm::min(GetMin(), point), glm::max(GetMax(), point));
    }
    // The box around this box's corners after `matrix` (e.g. local bounds to world bounds).
    Bounds Transformed(const glm::mat4& matrix) const {
        const glm::vec3 center = glm::vec3(matrix * glm::vec4(Center, 1.0f));
        glm::vec3 extents(0.0f);
        for (int axis = 0; axis < 3; ++axis) extents += glm::abs(glm::vec3(matrix[axis])) * Extents[axis];
        return {center, extents};
    }
};

} // namespace Engine
