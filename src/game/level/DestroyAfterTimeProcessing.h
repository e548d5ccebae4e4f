#pragma once
// Counts DestroyAfterTime down with the frame time, in any state; when it runs out the entity gets
// DestroySignal and loses DestroyAfterTime, in the same frame.
#include "core/ecs/TimeService.h"
#include "game/common/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP {

class DestroyAfterTimeProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_time)(_timers); }
    // Counts every timer down and turns the finished ones into DestroySignal.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::FilterInject<Ecs::Inc<Components::DestroyAfterTime>> _timers;
};

} // namespace Modules::RP
