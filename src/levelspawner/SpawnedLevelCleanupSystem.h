#pragma once
// Removes the previous level once the next one has spawned: in a frame with a LevelSpawnedSignal,
// every entity tagged LevelEntityTag and CleanEntityTag is destroyed (its SceneView destroys its
// scene object), and every asset entity tagged CleanEntityTag has its load handle released and is
// destroyed. Levels requested while another was loading are never marked, so they stay.
// The content layer frees a template once no handle or instance refers to it, so there is no
// separate unused-asset unload or garbage-collection step.
#include "levelspawner/Components.h"
#include "platform/content/AssetLoader.h"
#include "platform/ecs/Systems.h"

namespace Modules::LevelSpawner {

class SpawnedLevelCleanupSystem final : public Ecs::IRunSystem {
public:
    // `assetLoader` releases the handles (null: the handles are dropped without a release).
    explicit SpawnedLevelCleanupSystem(Engine::AssetLoader* assetLoader = nullptr)
        : _assetLoader(assetLoader) {}

    void Inject(Ecs::Injector& in) { in(_world)(_spawnedSignals)(_levelEntitiesToClean)(_assetsToClean); }
    // Cleans the marked level when a level has just spawned.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<LevelSpawnedSignal>> _spawnedSignals;
    Ecs::FilterInject<Ecs::Inc<LevelEntityTag, CleanEntityTag>> _levelEntitiesToClean;
    Ecs::FilterInject<Ecs::Inc<AddressableLevelAsset, CleanEntityTag>> _assetsToClean;
    Engine::AssetLoader* _assetLoader;
};

} // namespace Modules::LevelSpawner
