/*
 * Swaps the restart state for NextLevelState, and does nothing unless a restart state has just
 * been entered.
 */
#include "game/level/OnRestartRoundEnter.h"

#include <vector>

#include "states/StateFactory.h"

namespace Modules::RP::EventHandlers {

void OnRestartRoundEnter::Run(Ecs::Systems&) {
    if (_entered.Count() == 0) return;
    EventGroup::StateFactory::CreateState<EventGroup::NextLevelState>(*_world);
    // The entities are gathered first because deleting one changes the filter being walked.
    std::vector<int> restarts;
    for (int entity : _entered) restarts.push_back(entity);
    for (int entity : restarts) _world->DelEntity(entity);
}

} // namespace Modules::RP::EventHandlers
