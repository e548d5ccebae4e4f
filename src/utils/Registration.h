#pragma once
// Registers the utility scene components with the content registry (DestroyInTime, AnimTween,
// TapAnimTrigger, TapFX, Myscreenshot).
#include "platform/content/ComponentRegistry.h"

namespace Modules::Utils {

// Adds every type of the utils module to `registry`.
void RegisterUtilsTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::Utils
