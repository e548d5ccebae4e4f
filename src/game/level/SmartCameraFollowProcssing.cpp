/*
 * Copies x from the Player transforms to each camera-follow transform, writing each position back
 * once.
 */
#include "game/level/SmartCameraFollowProcssing.h"

namespace Modules::RP {

void SmartCameraFollowProcssing::Run(Ecs::Systems&) {
    for (int follow : _follows) {
        Engine::Transform* transform = _follows.Get<ViewHub::SceneView>(follow).Transform.Get();
        if (!transform) continue;
        // Starting from its own position keeps y and z, and leaves the object in place when no
        // player has a transform.
        glm::vec3 position = transform->GetPosition();
        for (int player : _players)
            if (const Engine::Transform* archer = _players.Get<ViewHub::SceneView>(player).Transform.Get())
                position.x = archer->GetPosition().x;
        transform->SetPosition(position);
    }
}

} // namespace Modules::RP
