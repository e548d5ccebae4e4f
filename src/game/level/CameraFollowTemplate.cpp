/*
 * Adds CameraFollowTag on spawn, which CameraInit looks for together with a SceneView.
 */
#include "game/level/CameraFollowTemplate.h"

#include "game/level/Components.h"

namespace Modules::RP::Level {

void CameraFollowTemplate::OnSpawn(int entity, Ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    world.Add<Components::CameraFollowTag>(entity);
}

} // namespace Modules::RP::Level
