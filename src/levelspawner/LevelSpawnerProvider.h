#pragma once
// Systems provider of level spawning (a scene component): the group "LevelSpawner" with, in order,
// the removal of LevelSpawnedSignal, the spawner of the configured mode (AddressableLevelSpawner on
// `_levels`, or AdditiveSceneLoadSpawner on `_additiveSceneSpawnerConfig`), the removal of
// SpawnLevelSignal and SpawnedLevelCleanupSystem. Both signals are removed inside the group, so
// nothing is registered on the end-of-frame group. The configuration of the mode is initialised here.
// The asset-loading spawner uses the app's asset loader, the additive one the app's scene loader;
// levels are instantiated into this component's scene manager.
// Failure: a missing configuration for the chosen mode is logged and the group gets no spawner
// (requests are then removed unanswered).
#include <memory>

#include "core/ecs/ISystemsProvider.h"
#include "levels/AdditiveSceneModeSpawnConfigAsset.h"
#include "levels/LevelsCollectionAsset.h"
#include "levelspawner/LevelLoadingView.h"
#include "levelspawner/LevelSpawnerMode.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Modules::LevelSpawner {

class LevelSpawnerProvider : public Engine::Component, public Modules::Root::ECS::ISystemsProvider {
public:
    LevelSpawnerMode _spawnerMode = LevelSpawnerMode::addresable;
    std::shared_ptr<AdditiveSceneMode::AdditiveSceneModeSpawnConfigAsset> _additiveSceneSpawnerConfig;
    std::shared_ptr<LevelsCollectionAsset> _levels;
    Engine::Ref<LevelLoadingView> _levelLoadingView; // may be empty

    // Builds the "LevelSpawner" group.
    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                             Ecs::Systems& mainSystems) override;
};

} // namespace Modules::LevelSpawner
