#pragma once
// The components of level spawning: the request and announcement signals, the asset entity of an
// asset-loading request and the tags that mark which entities belong to which level. Both signals
// are removed by steps inside the "LevelSpawner" group itself, so each is seen exactly once by every
// reader whichever group it runs in.
#include <string>

#include "platform/content/AssetLoader.h"

namespace Modules::LevelSpawner {

// Request: spawn the level with this index (the saved current level).
struct SpawnLevelSignal {
    int LevelID = 0;
};

// Announcement: a level has just been instantiated (on the level's asset entity, or on an entity of
// its own in the additive-scene mode).
struct LevelSpawnedSignal {};

// One entity per requested level of the asset-loading spawner.
struct AddressableLevelAsset {
    Engine::AssetHandle Handle; // the asynchronous load of the level template
    float StartTime = 0.0f;     // TimeService.Time when the load was started
    std::string TargetAddres;   // the address loaded
    bool FailureReported = false; // a failed load is logged once, not every frame
};

// On an asset entity whose level has been instantiated.
struct AssetSpawnedTag {};

// On every entity that belongs to the instantiated level: its root and each of its view elements.
struct LevelEntityTag {};

// On the entities of the previous level, marked when the next level is requested.
struct CleanEntityTag {};

} // namespace Modules::LevelSpawner
