#pragma once
// Every component and asset type the game's content may name.
#include "platform/content/ComponentRegistry.h"

namespace App {

void RegisterAllTypes(Engine::ComponentRegistry& registry);

} // namespace App
