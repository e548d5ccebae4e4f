#pragma once
// A decoration that moves sideways with another object: its world x is its start x plus the target's
// x; its height and depth stay where they started.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Modules::RP::Level {

class FollowObjectXAxis : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> _toFollow;
    glm::vec3 _position{0.0f}; // its own start position (run-time)

    // Remembers the start position.
    void Start() override;
    // Follows the target's x (stays put while the target is gone).
    void Update() override;
};

} // namespace Modules::RP::Level
