#pragma once
// Registers the level-spawning types with the content registry: LevelSpawnerProvider (mode
// "addresable" or "sceneAdditive", the two catalogues by asset address and an optional loading view)
// and AnimatedLevelLoadingView (animator, slider and the names of its show and hide states).
//     {"type": "LevelSpawnerProvider", "_spawnerMode": "addresable", "_levels": "config/levels",
//      "_levelLoadingView": {"object": "UI/Loading"}}
#include "platform/content/ComponentRegistry.h"

namespace Modules::LevelSpawner {

// Adds every type of the level-spawning module to `registry`; the level catalogues (RegisterLevelTypes)
// must be registered first.
void RegisterLevelSpawnerTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::LevelSpawner
