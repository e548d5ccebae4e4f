#pragma once
// Registers the start-up and container component types with the content registry.
#include "platform/content/ComponentRegistry.h"

namespace Modules::Root {

void RegisterCoreTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::Root
