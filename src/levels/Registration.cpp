/*
 * Describes the two level catalogues to the content registry: for each, the content field names,
 * the members they fill, how the values are read, and a check run on the result.
 */
#include "levels/Registration.h"

#include <string>
#include <vector>

#include "data/config/ConfigReaders.h"
#include "levels/AdditiveSceneModeSpawnConfigAsset.h"
#include "levels/LevelsCollectionAsset.h"

namespace Modules::LevelSpawner {

void RegisterLevelTypes(Engine::ComponentRegistry& registry) {
    using Names = std::vector<std::string>;
    // The fields belong to the plain catalogues: their member types are named explicitly.
    using Levels = LevelsCollectionAsset;
    // The quoted names are what content refers to, so renaming one breaks existing content. The
    // values given last, Loop and 0, match the member initialisers of LevelsCollection.
    registry.Asset<Levels>("LevelsCollectionAsset")
        .Enum<OverfillStrategy>("_overfillStrategy", &Levels::_overfillStrategy,
                                {{"Loop", OverfillStrategy::Loop},
                                 {"PureRandom", OverfillStrategy::PureRandom},
                                 {"Shuffled", OverfillStrategy::Shuffled}},
                                OverfillStrategy::Loop)
        .Int<int32_t>("_shuffleStartId", &Levels::_shuffleStartId, 0)
        .Custom<Names>("Levels", &Levels::Levels, "a list of template addresses",
                       RP::Data::ReadTemplateAddressList)
        .Validate([](const Levels& levels, Engine::ContentErrors& errors, std::string_view file) {
            // A negative start index is reported here, although Init would merely read it as 0.
            levels.Check(errors, file);
        });

    using Scenes = AdditiveSceneMode::AdditiveSceneModeSpawnConfigAsset;
    // There is no strategy field here: the additive spawner asks this catalogue through
    // GetWithShuffle directly. Scene names go through a plain string reader, not the
    // template-address one.
    registry.Asset<Scenes>("AdditiveSceneModeSpawnConfigAsset")
        .Enum<SceneSwitchMode>("SwitchMode", &Scenes::SwitchMode,
                               {{"KeepMainSceneAsActive", SceneSwitchMode::KeepMainSceneAsActive},
                                {"SetLevelSceneAsActive", SceneSwitchMode::SetLevelSceneAsActive}},
                               SceneSwitchMode::KeepMainSceneAsActive)
        .Int<int32_t>("_shuffleStartId", &Scenes::_shuffleStartId, 0)
        .Custom<Names>("SceneNames", &Scenes::SceneNames, "a list of scene names", RP::Data::ReadStringList)
        .Validate([](const Scenes& scenes, Engine::ContentErrors& errors, std::string_view file) {
            scenes.Check(errors, file);
        });
}

} // namespace Modules::LevelSpawner
