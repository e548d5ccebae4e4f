/*
 * Registers an obstacle with Navigation while it is enabled and works out its world box.
 */
#include "platform/nav/NavMeshObstacle.h"

#include <algorithm>

#include "platform/nav/Navigation.h"

namespace Engine {

Bounds NavMeshObstacle::GetBounds() const {
    glm::vec3 extents = glm::abs(Size) * 0.5f;
    if (Shape == NavMeshObstacleShape::Capsule) {
        const float radius = std::abs(Radius);
        // The height includes the round ends: Radius 0.5 with Height 0.6 gives a half height of
        // 0.5, not 0.3.
        extents = glm::vec3(radius, std::max(radius, std::abs(Height) * 0.5f), radius);
    }
    return Bounds{Center, extents}.Transformed(GetTransform().GetLocalToWorldMatrix());
}

void NavMeshObstacle::OnEnable() {
    Navigation::Detail::ObstacleEnabled(*this);
}

void NavMeshObstacle::OnDisable() {
    Navigation::Detail::ObstacleDisabled(*this);
}

} // namespace Engine
