#pragma once
// Registers the level catalogues with the content registry: LevelsCollectionAsset (object-template
// addresses, for the asset-loading spawner) and AdditiveSceneModeSpawnConfigAsset (scene names, for
// the additive-scene spawner). Each is judged by its Check once read; a problem refuses it.
// Limitations: the level addresses are checked for their form only; the spawner loads them later.
#include "platform/content/ComponentRegistry.h"

namespace Modules::LevelSpawner {

// Adds every type of the levels module to `registry`.
void RegisterLevelTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::LevelSpawner
