#include "game/level/DestroyAfterTimeProcessing.h"

namespace Modules::RP {

void DestroyAfterTimeProcessing::Run(Ecs::Systems&) {
    for (int entity : _timers) {
        auto& timer = _timers.Get<Components::DestroyAfterTime>(entity);
        timer.RemainingTime -= _time->DeltaTime;
        if (timer.RemainingTime > 0.0f) continue;
        // Signal first, so the entity keeps a component and survives the removal.
        _world->Get<Components::DestroySignal>(entity);
        _world->Del<Components::DestroyAfterTime>(entity);
    }
}

} // namespace Modules::RP
