/*
 * Assembles the camera-switching group, handing the scene's camera list to the system that turns
 * it into entities for the other to switch.
 */
#include "camera/CameraUtilsProvider.h"

#include "camera/CameraSwitchSystem.h"
#include "camera/CamerasInitSystem.h"

namespace Modules::CameraUtils {

std::unique_ptr<Ecs::Systems> CameraUtilsProvider::GetSystems(Ecs::World& world, Ecs::Systems&,
                                                              Ecs::Systems&) {
    auto group = std::make_unique<Ecs::Systems>(world, "CameraUtils");
    // The reference is passed on unchecked; an unset one is reported when the system's Init runs,
    // not while the group is built.
    group->Add<CamerasInitSystem>(_cameraBindings);
    group->Add<CameraSwitchSystem>();
    return group;
}

} // namespace Modules::CameraUtils
