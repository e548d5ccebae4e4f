#pragma once
// Clears the bonuses when a world begins: in a frame with a freshly spawned level that is the first of
// its world, the stored bonus levels are deleted and every bonus type is re-applied at level 0.
#include "data/config/GameConfig.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade {

class PlayerUpgradesReset final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_spawned); }
    // Resets the bonuses at the first level of a world.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::FilterInject<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>> _spawned;
};

} // namespace Modules::RP::PlayerUpgrade
