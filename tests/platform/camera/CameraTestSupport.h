#pragma once
// Shared by the camera tests: a matcher for points and directions.
#include <gmock/gmock.h>

#include <glm/glm.hpp>

namespace CameraTestSupport {

// The argument lies within `tolerance` (distance) of `expected`.
MATCHER_P2(NearVec, expected, tolerance, "") {
    return glm::length(glm::vec3(arg) - glm::vec3(expected)) <= tolerance;
}

} // namespace CameraTestSupport
