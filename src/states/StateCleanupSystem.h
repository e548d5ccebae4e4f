#pragma once
// Destroys the previous state entities once a new state has been entered: whenever some entity
// carries StateEnter, every GameState entity without StateEnter is removed. States requested in
// the same frame all survive (each still has StateEnter).
// Runs after the gameplay systems and before the state entry handlers; a requester placed after
// it must remove the state it leaves by itself.
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::EventGroup {

class StateCleanupSystem final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_entered)(_previous); }
    // Removes the previous state entities when a state was entered since the last end of frame.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<StateEnter>> _entered;
    Ecs::FilterInject<Ecs::Inc<GameState>, Ecs::Exc<StateEnter>> _previous;
};

} // namespace Modules::EventGroup
