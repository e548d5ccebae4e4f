#pragma once
// Sets the wall up when a level has been spawned: shows only the variant of the current wall level
// (none when the level exceeds the variants), places the owned barrels on the shown variant's barrel
// places in order (places without a barrel template are skipped) and rebuilds each level's navigation
// surface so that the shown wall and the barrels' obstacles are part of it.
#include "game/level/Level.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP {

class WallAtLevelInit final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_upgrades)(_spawned)(_levels); }
    // Shows the wall variant and rebuilds the surfaces in a frame with a spawned level.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>> _spawned;
    Ecs::FilterInject<Ecs::Inc<Level::Components::Level>> _levels;
};

} // namespace Modules::RP
