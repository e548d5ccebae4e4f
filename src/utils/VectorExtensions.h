#pragma once
// Small vector helpers: copies of a vector with some components replaced, and a bounded step towards
// a point. Used wherever code keeps one or two axes of a position and sets the others.
#include <optional>

#include <glm/glm.hpp>

namespace Modules::Utils {

// `base` with each given component replaced: Where(v, {}, 5.0f) keeps x and z and sets y to 5.
glm::vec3 Where(glm::vec3 base, std::optional<float> x = {}, std::optional<float> y = {},
                std::optional<float> z = {});
// The 2-vector form.
glm::vec2 Where(glm::vec2 base, std::optional<float> x = {}, std::optional<float> y = {});
// The form with an optional base; no base counts as (0, 0, 0): Where(std::nullopt, 4.0f) is (4, 0, 0).
glm::vec3 Where(std::optional<glm::vec3> base, std::optional<float> x = {}, std::optional<float> y = {},
                std::optional<float> z = {});

// `current` moved towards `target` by at most `maxDistance`, never past it (a negative distance moves
// away from the target).
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);

} // namespace Modules::Utils
