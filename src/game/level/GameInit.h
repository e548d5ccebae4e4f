#pragma once
// Starts the game: once, when the game group is initialised, loads the saved level and requests
// NextLevelState, so the first frame enters the saved level.
#include "platform/ecs/Systems.h"

namespace Modules::RP {

class GameInit final : public Ecs::IInitSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world); }
    // Loads the saved progress and requests NextLevelState.
    void Init(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP
