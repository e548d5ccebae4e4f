#include "platform/scene/Rotation.h"

#include <cmath>

namespace Engine {
namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

} // namespace

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
    return glm::angleAxis(static_cast<float>(degrees * kDegToRad), glm::normalize(axis));
}

glm::quat Euler(glm::vec3 degrees) {
    const glm::quat x = AngleAxis(degrees.x, {1.0f, 0.0f, 0.0f});
    const glm::quat y = AngleAxis(degrees.y, {0.0f, 1.0f, 0.0f});
    const glm::quat z = AngleAxis(degrees.z, {0.0f, 0.0f, 1.0f});
    return glm::normalize(y * x * z);
}

glm::vec3 ToEuler(const glm::quat& rotation) {
    // With M = Ry(b) Rx(a) Rz(c): M[1][2] = -sin a, M[0][2] / M[2][2] = tan b, M[1][0] / M[1][1] = tan c
    // (row, column). glm stores columns first, so M[r][c] is m[c][r].
    const glm::dmat3 m = glm::mat3_cast(glm::dquat(glm::normalize(rotation)));
    const double sinPitch = -m[2][1];
    double pitch, yaw, roll;
    if (std::abs(sinPitch) > 0.9999995) {
        // Straight up or down: yaw and roll turn about the same axis; keep roll at zero.
        pitch = std::copysign(90.0, sinPitch);
        yaw = std::atan2(-m[0][2], m[0][0]) * kRadToDeg;
        roll = 0.0;
    } else {
        pitch = std::asin(sinPitch) * kRadToDeg;
        yaw = std::atan2(m[2][0], m[2][2]) * kRadToDeg;
        roll = std::atan2(m[0][1], m[1][1]) * kRadToDeg;
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < 1e-6f || toLength < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions: half a turn around an axis perpendicular to `a`, as close to +y as possible.
        glm::vec3 axis = glm::vec3(0.0f, 1.0f, 0.0f) - a * a.y;
        if (glm::length(axis) < 1e-3f) axis = glm::vec3(1.0f, 0.0f, 0.0f) - a * a.x;
        return glm::angleAxis(static_cast<float>(3.14159265358979323846), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(a, b);
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float length = glm::length(forward);
    if (length < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = forward / length;
    glm::vec3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    if (rightLength < 1e-6f) return FromToRotation({0.0f, 0.0f, 1.0f}, f);
    right /= rightLength;
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

} // namespace Engine
