/*
 * Loads saved progression before requesting the next-level state, so the level is known when that
 * state is entered.
 */
#include "game/level/GameInit.h"

#include "data/progress/ProgressionInfo.h"
#include "states/StateFactory.h"

namespace Modules::RP {

void GameInit::Init(Ecs::Systems&) {
    PlayerLevel::ProgressionInfo::Load();
    EventGroup::StateFactory::CreateState<EventGroup::NextLevelState>(*_world);
}

} // namespace Modules::RP
