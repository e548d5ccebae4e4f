#pragma once
// Rotation helpers in the engine's convention: left-handed, +y up, +z forward, +x right, angles in
// degrees. Authored Euler angles apply z first, then x, then y (rotation = Ry * Rx * Rz).
// Limitations: Euler angles read back from a rotation are one of the equivalent triples, each in
// [0, 360), with pitch (x) in [-90, 90] modulo 360; near straight up or down the roll is folded into yaw.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

// The rotation for Euler angles in degrees (z, then x, then y).
glm::quat Euler(glm::vec3 degrees);
// Euler angles in degrees, each in [0, 360), that give the rotation back.
glm::vec3 ToEuler(const glm::quat& rotation);
// The rotation that points local +z along `forward` and local +y as close to `up` as possible.
// A (near) zero forward gives the identity; a forward parallel to up turns +z straight onto forward.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});
// The smallest rotation that turns direction `from` onto direction `to`.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);
// The rotation by `degrees` around `axis`.
glm::quat AngleAxis(float degrees, glm::vec3 axis);

} // namespace Engine
