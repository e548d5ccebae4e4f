#pragma once
// Content registration of the game's HUD pieces: level and world labels, level progress bars, the
// kill-progress slider, the level deciders and the pulse.
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP::UI {

void RegisterHudTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP::UI
