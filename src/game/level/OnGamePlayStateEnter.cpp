/*
 * Asks for the gameplay screen once per run, however many entities match the entry filter.
 */
#include "game/level/OnGamePlayStateEnter.h"

#include "game/level/ScreenRequest.h"

namespace Modules::RP::EventHandlers {

void OnGamePlayStateEnter::Run(Ecs::Systems&) {
    if (_entered.Count() != 0) RequestScreen(*_world, UI::MainScreens::GamePlay);
}

} // namespace Modules::RP::EventHandlers
