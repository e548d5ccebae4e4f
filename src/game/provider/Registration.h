#pragma once
// Registers the game's systems provider with the content registry.
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP {

void RegisterProviderTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP
