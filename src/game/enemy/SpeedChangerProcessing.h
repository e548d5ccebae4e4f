#pragma once
// Ends the temporary slow-down of enemies when its time is up, in every game state: the run
// animation returns to its base tempo, the body to its normal material, and SpeedChanger goes.
#include "core/ecs/TimeService.h"
#include "game/enemy/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::Enemy::Systems {

class SpeedChangerProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_time)(_changed); }
    // Counts every SpeedChanger down and ends the expired ones.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, Components::SpeedChanger>> _changed;
};

} // namespace Modules::RP::Enemy::Systems
