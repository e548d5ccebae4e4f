#pragma once
// The level catalogue of the additive-scene level spawner: turns the endless level index into the
// name of a level scene. Indices inside SceneNames map to it in order; indices past its end always
// use the shuffled order of the repeatable tail (from _shuffleStartId on), kept in the key-value
// store under the save key "levels_collection_s". The list can also be written and read as one
// text ("A;B;") for configuration tools.
// Limitations: Init must run before any lookup (a programmer error otherwise), and indices are
// never negative. An empty SceneNames is a content error (Check reports it); looked up anyway,
// every index gives the empty name, with one logged error per config. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/RandomIDShuffle.h"
#include "levels/SceneSwitchMode.h"
#include "platform/content/ContentErrors.h"

namespace Modules::LevelSpawner::AdditiveSceneMode {

class AdditiveSceneModeSpawnConfig {
public:
    static constexpr std::string_view SHUFFLE_SAVE_KEY = "levels_collection_s";

    SceneSwitchMode SwitchMode = SceneSwitchMode::KeepMainSceneAsActive;
    // First scene that may be repeated; forced to 0 by Init when it leaves no scene to repeat.
    int32_t _shuffleStartId = 0;
    std::vector<std::string> SceneNames; // level scenes, in play order

    // Corrects the start index and creates the shuffle (restoring it from the store).
    void Init();
    // The scene name for a level index (GetWithShuffle).
    const std::string& GetCurrentSceneIndex(int currentLevel);
    // The scene for an index: in order inside the list, the stored shuffled tail past its end.
    const std::string& GetWithShuffle(int id);

    // Every scene name followed by ";".
    std::string ToConfigString() const;
    // Replaces SceneNames by the trimmed, non-empty pieces of `text` split at ";"; leaves the list
    // unchanged when there are none. The shuffle is not rebuilt.
    void ApplyConfigFromString(std::string_view text);

    // The shuffle of the repeatable tail (null before Init).
    const Data::RandomIDShuffle* Shuffle() const { return randomIDShuffle ? &*randomIDShuffle : nullptr; }

    // Reports an empty list, empty names and a negative start index; `pointer` is where this asset
    // sits in `file`.
    void Check(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer = {}) const;

private:
    std::optional<Data::RandomIDShuffle> randomIDShuffle;
    bool _initialised = false;
    bool _reportedEmpty = false;
};

} // namespace Modules::LevelSpawner::AdditiveSceneMode
