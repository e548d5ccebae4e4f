#pragma once
// The first members of the frame and fixed groups: they copy the engine's clock into the shared
// TimeService. The frame one writes Time and DeltaTime; the fixed one only FixedDeltaTime.
#include "core/ecs/TimeService.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Time.h"

namespace Modules::Root::ECS {

class FrameTimeSystem final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_timeService); }
    void Run(Ecs::Systems&) override {
        _timeService->Time = Engine::Time::Time();
        _timeService->DeltaTime = Engine::Time::DeltaTime();
    }

private:
    Modules::Utils::TimeService* _timeService = nullptr;
};

class FixedTimeSystem final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_timeService); }
    void Run(Ecs::Systems&) override { _timeService->FixedDeltaTime = Engine::Time::FixedDeltaTime(); }

private:
    Modules::Utils::TimeService* _timeService = nullptr;
};

} // namespace Modules::Root::ECS
