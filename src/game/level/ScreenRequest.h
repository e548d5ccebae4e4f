#pragma once
// How the round flow asks for screens: every round-flow screen lives on the main layer.
#include "platform/ecs/World.h"
#include "ui/ScreenIds.h"

namespace Modules::RP::EventHandlers {

// Creates an entity with ShowScreenTag {the main layer, id} (UICoreECS::HideAllScreensID hides them all).
void RequestScreen(Ecs::World& world, int id);
// Same, for one of the game's screens.
inline void RequestScreen(Ecs::World& world, UI::MainScreens screen) {
    RequestScreen(world, static_cast<int>(screen));
}

} // namespace Modules::RP::EventHandlers
