#pragma once
// Turns a restart into a fresh entry of the current level within the same frame: requests
// NextLevelState and removes the restart state itself (the state cleanup has already run).
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP::EventHandlers {

class OnRestartRoundEnter final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_entered); }
    // On entry of RestartRoundState: requests NextLevelState and destroys the restart state.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<EventGroup::RestartRoundState, EventGroup::StateEnter>> _entered;
};

} // namespace Modules::RP::EventHandlers
