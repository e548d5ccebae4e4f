/*
 * Delays the destruction of marked entities until a spawn is announced, so the old level stays in
 * place while the next one loads or if that load fails.
 */
#include "levelspawner/SpawnedLevelCleanupSystem.h"

namespace Modules::LevelSpawner {

void SpawnedLevelCleanupSystem::Run(Ecs::Systems&) {
    if (_spawnedSignals.Count() == 0) return;
    for (int entity : _levelEntitiesToClean) _world->DelEntity(entity);
    for (int entity : _assetsToClean) {
        AddressableLevelAsset& asset = _assetsToClean.Get<AddressableLevelAsset>(entity);
        // The handle lives in the entity's component, so it is released before the entity is
        // deleted.
        if (_assetLoader && asset.Handle.IsValid()) _assetLoader->Release(asset.Handle);
        _world->DelEntity(entity);
    }
}

} // namespace Modules::LevelSpawner
