/*
 * Moves its object along x only, using the position stored in Start as an offset.
 */
#include "game/level/FollowObjectXAxis.h"

#include "platform/scene/SceneObject.h"

namespace Modules::RP::Level {

void FollowObjectXAxis::Start() {
    _position = GetSceneObject().GetTransform().GetPosition();
}

void FollowObjectXAxis::Update() {
    const Engine::Transform* target = _toFollow.Get();
    if (!target) return;
    // A start x of 2 and a target x of 5 give 7.
    GetSceneObject().GetTransform().SetPosition(
        {_position.x + target->GetPosition().x, _position.y, _position.z});
}

} // namespace Modules::RP::Level
