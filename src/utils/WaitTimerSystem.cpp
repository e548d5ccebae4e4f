/*
 * Subtracts first and tests after, so a 0.05 s timer at 0.02 s per frame goes in the third run.
 */
#include "utils/WaitTimerSystem.h"

namespace Modules::Utils {

void WaitTimerSystem::Run(Ecs::Systems&) {
    Ecs::Pool<WaitTimer>& timers = _timers.GetPool<WaitTimer>();
    for (int entity : _timers) {
        WaitTimer& timer = timers.Get(entity);
        timer.RemainingTime -= _timeService->DeltaTime;
        if (timer.RemainingTime <= 0.0f) timers.Del(entity);
    }
}

} // namespace Modules::Utils
