#pragma once
// The level catalogue of the asset-loading spawner as a configuration asset of the content (one
// shared instance per address).
#include "levels/LevelsCollection.h"
#include "platform/content/Asset.h"

namespace Modules::LevelSpawner {

class LevelsCollectionAsset : public Engine::Asset, public LevelsCollection {};

} // namespace Modules::LevelSpawner
