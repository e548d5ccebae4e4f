/*
 * Answers ladder and climb queries from the transforms as they are at the time of the call, so a
 * result taken earlier does not follow a wall that moves.
 */
#include "game/level/Wall.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Modules::RP::Level {

Engine::BezierPath Wall::GetLadderPlaces() const {
    const Engine::Transform& transform = GetSceneObject().GetTransform();
    std::vector<glm::vec3> points;
    points.reserve(_ladderPlaces.size());
    // For an unrotated, unscaled wall at (10, 0, 0), the local point (1, 0, 0) becomes (11, 0, 0).
    for (const glm::vec3& local : _ladderPlaces) points.push_back(transform.TransformPoint(local));
    return Engine::BezierPath(std::move(points), false);
}

glm::vec3 Wall::GetClimbEndPosition() const {
    if (const Engine::Transform* end = _endPosition.Get()) return end->GetPosition();
    return GetSceneObject().GetTransform().GetPosition();
}

} // namespace Modules::RP::Level
