#pragma once
// A half-line: an origin and a unit direction. Cameras make them from screen points; physics casts them.
// Limitations: the constructor normalizes; a zero direction stays zero (such a ray hits nothing).
#include <glm/glm.hpp>

namespace Engine {

struct Ray {
    Ray() = default;
    Ray(glm::vec3 origin, glm::vec3 direction) : Origin(origin) {
        const float length = glm::length(direction);
        Direction = length > 0.0f ? direction / length : glm::vec3(0.0f);
    }

    // The point `distance` along the ray.
    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }

    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};
};

} // namespace Engine
