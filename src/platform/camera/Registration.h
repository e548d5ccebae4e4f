#pragma once
// Registers the camera types with the content registry: Camera (the main, rendering camera) and
// VirtualCamera (a placement the main camera takes while it is the live one).
#include "platform/content/ComponentRegistry.h"

namespace Engine {

// Adds every type of the camera module to `registry`.
void RegisterCameraTypes(ComponentRegistry& registry);

} // namespace Engine
