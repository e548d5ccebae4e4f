#pragma once
// Entity template of a camera-follow object placed in a scene: a scene that provides one keeps the
// camera set-up from creating its own.
#include "view/ViewElement.h"

namespace Modules::RP::Level {

class CameraFollowTemplate : public ViewHub::ViewElement {
protected:
    // Base spawn, then CameraFollowTag.
    void OnSpawn(int entity, Ecs::World& world) override;
};

} // namespace Modules::RP::Level
