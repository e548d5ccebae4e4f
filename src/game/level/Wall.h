#pragma once
// One wall variant of a level (one per wall strength): where ladders can be planted, where a climb
// over the wall ends and the barrel places on top of it.
// Limitations: the ladder places are authored in the wall object's local space and turned into
// world space on every call; the path is open (not looped).
#include <vector>

#include "platform/camera/BezierPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Modules::RP::Level {

class Wall : public Engine::Component {
public:
    std::vector<glm::vec3> _ladderPlaces;                   // control points of the ladder-place path (local)
    Engine::Ref<Engine::Transform> _endPosition;            // on top of the wall: where a wall climb ends
    std::vector<Engine::Ref<Engine::SceneObject>> _barrels; // barrel places, inactive until used

    // The ladder-place path in world space.
    Engine::BezierPath GetLadderPlaces() const;
    // World position of _endPosition (this object's position when it is not set).
    glm::vec3 GetClimbEndPosition() const;
    // The barrel places.
    const std::vector<Engine::Ref<Engine::SceneObject>>& GetBarrels() const { return _barrels; }
};

} // namespace Modules::RP::Level
