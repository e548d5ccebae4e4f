#pragma once
// The entity template on a level's root object: spawning it makes the level entity with its spawn
// area (a fresh copy of the authored waves, so every spawned instance starts at the first wave) and
// its wall variants and navigation surface.
#include <vector>

#include "data/config/SpawnConfig.h"
#include "game/level/Wall.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "view/ViewElement.h"

namespace Modules::RP::Level {

class LevelTemplate : public ViewHub::ViewElement {
public:
    Data::SpawnConfig _config; // the level's waves
    Engine::Ref<Engine::NavMeshSurface> _surface;
    Engine::Ref<Engine::BoxCollider> _spawnBox; // where enemies appear
    std::vector<Engine::Ref<Wall>> _walls;      // index 0 = wall level 1

protected:
    // Base spawn, then SpawnBox and Level.
    void OnSpawn(int entity, Ecs::World& world) override;
};

} // namespace Modules::RP::Level
