#pragma once
// Removes WaitTimer components that have run out; the entity keeps its other components. Runs in
// every game state, so a timer keeps counting while the systems that wait on it are idle.
#include "core/ecs/TimeService.h"
#include "platform/ecs/Systems.h"
#include "utils/Components.h"

namespace Modules::Utils {

class WaitTimerSystem final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_timeService)(_timers); }
    // Counts every WaitTimer down by the frame's delta time and removes the expired ones.
    void Run(Ecs::Systems& systems) override;

private:
    TimeService* _timeService = nullptr;
    Ecs::FilterInject<Ecs::Inc<WaitTimer>> _timers;
};

} // namespace Modules::Utils
