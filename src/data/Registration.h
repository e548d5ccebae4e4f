#pragma once
// Registers the game-data types with the content registry: the game configuration asset
// (GameConfigAsset, with its enemy records, fly curve and per-level tables), the tuning assets
// (UpgradableValueAsset, UpgradableVectorAsset, MappingRangeAsset) and the saved-progress loader
// component (ProgressionInfoSaveDataLoader). A game configuration is judged by GameConfig::Check once
// read; a problem refuses it.
// Limitations: SpawnConfig is no asset (it sits in a level's component): that component reads it with
// ReadSpawnConfig (data/config/ConfigReaders.h).
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP::Data {

// Adds every type of the data module to `registry`.
void RegisterDataTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP::Data
