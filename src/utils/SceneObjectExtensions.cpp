/*
 * Takes a bounded step through the vector MoveTowards and turns the object by the step really
 * made, not by the distance left.
 */
#include "utils/SceneObjectExtensions.h"

#include "platform/scene/Rotation.h"
#include "utils/VectorExtensions.h"

namespace Modules::Utils {

void MoveTowards(Engine::SceneObject& toMove, glm::vec3 target, float speed, bool rotateTowardTarget) {
    Engine::Transform& transform = toMove.GetTransform();
    const glm::vec3 from = transform.GetPosition();
    const glm::vec3 to = MoveTowards(from, target, speed);
    transform.SetPosition(to);
    const glm::vec3 step = to - from;
    // Comparing the square with 1 spares a root, and it keeps a zero step, which has no direction,
    // away from LookRotation.
    if (rotateTowardTarget && glm::dot(step, step) >= 1.0f) transform.SetRotation(Engine::LookRotation(step));
}

} // namespace Modules::Utils
