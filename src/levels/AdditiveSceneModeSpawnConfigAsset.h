#pragma once
// The scene catalogue of the additive-scene spawner as a configuration asset of the content (one
// shared instance per address).
#include "levels/AdditiveSceneModeSpawnConfig.h"
#include "platform/content/Asset.h"

namespace Modules::LevelSpawner::AdditiveSceneMode {

class AdditiveSceneModeSpawnConfigAsset : public Engine::Asset, public AdditiveSceneModeSpawnConfig {};

} // namespace Modules::LevelSpawner::AdditiveSceneMode
