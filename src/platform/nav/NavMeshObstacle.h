#pragma once
// A navigation obstacle: a box or capsule that agents walk around. With Carve it cuts its area out of
// the surface (agents path around it); without, agents only avoid it locally. Backends read the shape
// and the object's transform at every update, so a moving obstacle needs nothing else.
// The free backend keeps obstacles but ignores them: agents walk straight through.
// Limitations: main thread only; the shape turns only around y with its object (the rest is ignored).
#include <glm/glm.hpp>

#include "platform/scene/Bounds.h"
#include "platform/scene/Component.h"

namespace Engine {

enum class NavMeshObstacleShape { Box, Capsule };

class NavMeshObstacle : public Component {
public:
    NavMeshObstacleShape Shape = NavMeshObstacleShape::Box;
    // The shape's centre in the object's local space.
    glm::vec3 Center{0.0f};
    // Box: edge lengths in the object's local space.
    glm::vec3 Size{1.0f};
    // Capsule: radius and total height (upright), in the object's local space.
    float Radius = 0.5f;
    float Height = 2.0f;
    // Cuts the area out of the surface.
    bool Carve = false;

    // The world box around the shape.
    Bounds GetBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
