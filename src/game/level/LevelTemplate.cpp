/*
 * Fills the level entity's components from the template's authored fields once the base spawn has
 * run.
 */
#include "game/level/LevelTemplate.h"

#include <memory>

#include "game/enemy/Components.h"
#include "game/level/Level.h"

namespace Modules::RP::Level {

void LevelTemplate::OnSpawn(int entity, Ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    auto& box = world.Add<Enemy::Components::SpawnBox>(entity);
    // Each spawn gets its own SpawnConfig object instead of a pointer to the template's field.
    box.Config = std::make_shared<Data::SpawnConfig>(_config);
    box.Box = _spawnBox;
    auto& level = world.Add<Components::Level>(entity);
    level.Walls = _walls;
    level.Surface = _surface;
}

} // namespace Modules::RP::Level
