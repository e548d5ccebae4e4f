/*
 * Binds the authored field names of the spawner provider and the animated loading view to their
 * members. The strings are what content files use, so renaming one breaks existing content, while
 * a member can be renamed freely as long as its string stays.
 */
#include "levelspawner/Registration.h"

#include "levelspawner/AnimatedLevelLoadingView.h"
#include "levelspawner/LevelSpawnerProvider.h"

namespace Modules::LevelSpawner {

void RegisterLevelSpawnerTypes(Engine::ComponentRegistry& registry) {
    using Provider = LevelSpawnerProvider;
    registry.Component<Provider>("LevelSpawnerProvider")
        .Enum<LevelSpawnerMode>("_spawnerMode", &Provider::_spawnerMode,
                                {{"addresable", LevelSpawnerMode::addresable},
                                 {"sceneAdditive", LevelSpawnerMode::sceneAdditive}},
                                LevelSpawnerMode::addresable)
        .AssetRef<AdditiveSceneMode::AdditiveSceneModeSpawnConfigAsset>(
            "_additiveSceneSpawnerConfig", &Provider::_additiveSceneSpawnerConfig)
        .AssetRef<LevelsCollectionAsset>("_levels", &Provider::_levels)
        .ComponentRef<LevelLoadingView>("_levelLoadingView", &Provider::_levelLoadingView);

    using View = AnimatedLevelLoadingView;
    // The defaults repeat the member initialisers of the class, so change both together. With
    // _shown left at true the first Show plays no animation; content whose view starts hidden sets
    // it to false to get one.
    registry.Component<View>("AnimatedLevelLoadingView")
        .ComponentRef<Engine::Animator>("_animator", &View::_animator)
        .ComponentRef<Engine::Slider>("_progress", &View::_progress)
        .Bool("_hasProgressView", &View::_hasProgressView, false)
        .String("_showCode", &View::_showCode, "Show")
        .String("_hideCode", &View::_hideCode, "Hide")
        .Bool("_shown", &View::_shown, true);
}

} // namespace Modules::LevelSpawner
