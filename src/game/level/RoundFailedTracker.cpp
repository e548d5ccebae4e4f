/*
 * Decides by entity counts alone: a Player entity that still exists keeps the round going,
 * whatever its health.
 */
#include "game/level/RoundFailedTracker.h"

#include "states/StateFactory.h"

namespace Modules::RP {

void RoundFailedTracker::Run(Ecs::Systems&) {
    if (_gamePlay.Count() == 0 || _players.Count() != 0) return;
    EventGroup::StateFactory::CreateState<EventGroup::RoundFailedState>(*_world);
}

} // namespace Modules::RP
