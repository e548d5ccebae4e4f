#pragma once
// Registers the camera-switching types with the content registry: CameraBindings (the switchable
// virtual cameras, each under an id) and CameraUtilsProvider (the systems provider of the group).
// CameraBindings authors its list as records of an id and a virtual camera:
//     {"type": "CameraBindings", "Cameras": [{"ID": 1, "object": "Cameras/Near"}, {"ID": 2, "object":
//     "Cameras/Far"}]}
#include "platform/content/ComponentRegistry.h"

namespace Modules::CameraUtils {

// Adds every type of the camera-switching module to `registry`.
void RegisterCameraUtilsTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::CameraUtils
