#pragma once
// Shows the gameplay screen when the round starts.
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP::EventHandlers {

class OnGamePlayStateEnter final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_entered); }
    // On entry of GamePlayState: requests the gameplay screen.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState, EventGroup::StateEnter>> _entered;
};

} // namespace Modules::RP::EventHandlers
