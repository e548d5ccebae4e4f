/*
 * Assembles the level-spawning group for the configured mode, in an order that sets how long each
 * signal lives. An announcement raised by the spawner stays until the group's next run, so the
 * cleanup at the end can still read it. A request is dropped as soon as the spawner has had its
 * turn.
 */
#include "levelspawner/LevelSpawnerProvider.h"

#include "core/app/AssetLoading.h"
#include "core/app/SceneLoading.h"
#include "levelspawner/AdditiveSceneLoadSpawner.h"
#include "levelspawner/AddressableLevelSpawner.h"
#include "levelspawner/Components.h"
#include "levelspawner/SpawnedLevelCleanupSystem.h"
#include "platform/services/Log.h"

namespace Modules::LevelSpawner {

std::unique_ptr<Ecs::Systems> LevelSpawnerProvider::GetSystems(Ecs::World& world, Ecs::Systems&,
                                                               Ecs::Systems&) {
    auto group = std::make_unique<Ecs::Systems>(world, "LevelSpawner");
    Engine::AssetLoader* assetLoader = Modules::App::GetAssetLoader();

    // Clears the announcement of the previous run; placed after the spawner, it would remove new
    // ones before the cleanup system saw them.
    group->DelHere<LevelSpawnedSignal>();
    if (_spawnerMode == LevelSpawnerMode::sceneAdditive) {
        if (_additiveSceneSpawnerConfig) {
            _additiveSceneSpawnerConfig->Init();
            group->Add<AdditiveSceneMode::AdditiveSceneLoadSpawner>(*_additiveSceneSpawnerConfig,
                                                                    _levelLoadingView, GetManager(),
                                                                    Modules::App::GetSceneLoader());
        } else {
            Engine::Log::Error(
                "LevelSpawnerProvider on \"" + GetSceneObject().GetName() +
                "\": mode sceneAdditive needs _additiveSceneSpawnerConfig; no level will be spawned");
        }
    } else if (_levels) {
        // The spawner expects an initialised collection and holds on to it, so this comes before
        // the spawner is built.
        _levels->Init();
        group->Add<AddressableLevelSpawner>(*_levels, _levelLoadingView, GetManager(), assetLoader);
    } else {
        Engine::Log::Error("LevelSpawnerProvider on \"" + GetSceneObject().GetName() +
                           "\": mode addresable needs _levels; no level will be spawned");
    }
    group->DelHere<SpawnLevelSignal>();
    // Gets the same loader as the asset-loading spawner, so handles are released by the loader
    // that issued them.
    group->Add<SpawnedLevelCleanupSystem>(assetLoader);
    return group;
}

} // namespace Modules::LevelSpawner
