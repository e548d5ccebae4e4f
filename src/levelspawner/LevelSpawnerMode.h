#pragma once
// Which level spawner the level spawner provider assembles.
namespace Modules::LevelSpawner {

enum class LevelSpawnerMode {
    addresable = 0,    // level object templates loaded by address and instantiated
    sceneAdditive = 1, // level scenes loaded additively next to the main scene
};

} // namespace Modules::LevelSpawner
