/*
 * Deletes old state entities once a new one has been entered.
 */
#include "states/StateCleanupSystem.h"

namespace Modules::EventGroup {

void StateCleanupSystem::Run(Ecs::Systems&) {
    // Without this check the current state, which loses StateEnter at the end of its first frame,
    // would match _previous and be deleted.
    if (_entered.Count() == 0) return;
    for (int entity : _previous) _world->DelEntity(entity);
}

} // namespace Modules::EventGroup
