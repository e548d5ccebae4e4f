/*
 * The Where overloads rebuild a vector axis by axis, and MoveTowards scales the unit direction by
 * the distance allowed.
 */
#include "utils/VectorExtensions.h"

#include <cmath>

namespace Modules::Utils {

glm::vec3 Where(glm::vec3 base, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    return {x.value_or(base.x), y.value_or(base.y), z.value_or(base.z)};
}

glm::vec2 Where(glm::vec2 base, std::optional<float> x, std::optional<float> y) {
    return {x.value_or(base.x), y.value_or(base.y)};
}

glm::vec3 Where(std::optional<glm::vec3> base, std::optional<float> x, std::optional<float> y,
                std::optional<float> z) {
    return Where(base.value_or(glm::vec3(0.0f)), x, y, z);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    const glm::vec3 offset = target - current;
    const float squared = glm::dot(offset, offset);
    // The zero test prevents a division by zero below. The sign test matters because squaring
    // loses the sign: at distance 2 with `maxDistance` -3, 4 <= 9 would snap to the target instead
    // of moving 3 away.
    if (squared == 0.0f || (maxDistance >= 0.0f && squared <= maxDistance * maxDistance)) return target;
    return current + offset / std::sqrt(squared) * maxDistance;
}

} // namespace Modules::Utils
