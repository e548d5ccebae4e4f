#pragma once
// The level catalogue of the asset-loading level spawner: turns the endless level index into the
// address of a level object template. Indices inside Levels map to it in order; indices past its
// end are mapped onto the repeatable tail (from _shuffleStartId on) by the overfill strategy:
// replayed in order (Loop), drawn from the whole list (PureRandom) or in a random order that is
// kept in the key-value store under the save key "levels_collection_a" (Shuffled).
// Limitations: Init must run before any lookup (a programmer error otherwise), and indices are
// never negative. An empty Levels is a content error (Check reports it); looked up anyway, every
// index gives the empty address, with one logged error per collection. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/OverfillStrategy.h"
#include "levels/RandomIDShuffle.h"
#include "platform/content/ContentErrors.h"

namespace Modules::LevelSpawner {

class LevelsCollection {
public:
    static constexpr std::string_view SHUFFLE_SAVE_KEY = "levels_collection_a";

    OverfillStrategy _overfillStrategy = OverfillStrategy::Loop;
    // First level that may be repeated; forced to 0 by Init when it leaves no level to repeat.
    int32_t _shuffleStartId = 0;
    std::vector<std::string> Levels; // level template addresses, in play order

    // Corrects the start index, creates the shuffle (restoring it from the store) and copies the
    // repeatable tail.
    void Init();
    // The address for a level index, by the configured strategy (by index mod size for an unknown
    // strategy value).
    const std::string& Get(int id);
    // Past the end: the repeatable tail replayed in order.
    const std::string& GetLoop(int id) const;
    // Past the end: any level of the whole list, drawn afresh on every call.
    const std::string& GetWithRandomOverFill(int id) const;
    // Past the end: the repeatable tail in the stored shuffled order.
    const std::string& GetWithShuffle(int id);
    // A uniformly random level of the whole list.
    const std::string& GetRandom() const;

    // The shuffle of the repeatable tail (null before Init).
    const Data::RandomIDShuffle* Shuffle() const { return randomIDShuffle ? &*randomIDShuffle : nullptr; }
    // The repeatable tail copied by Init.
    const std::vector<std::string>& NotSkipableLevels() const { return _notSkipableLevels; }

    // Reports an empty list, malformed addresses and a negative start index; `pointer` is where
    // this asset sits in `file`.
    void Check(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer = {}) const;

private:
    // The level at `position` of Levels, or the empty address (logged once) when Levels is empty.
    const std::string& LevelAt(long long position) const;

    std::optional<Data::RandomIDShuffle> randomIDShuffle;
    std::vector<std::string> _notSkipableLevels;
    bool _initialised = false;
    mutable bool _reportedEmpty = false;
};

} // namespace Modules::LevelSpawner
