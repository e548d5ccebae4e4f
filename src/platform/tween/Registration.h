#pragma once
// Registers the tween types with the content registry: TweenPlayer (authored tween steps played on
// its object).
#include "platform/content/ComponentRegistry.h"

namespace Engine {

// Adds every type of the tween module to `registry`.
void RegisterTweenTypes(ComponentRegistry& registry);

} // namespace Engine
