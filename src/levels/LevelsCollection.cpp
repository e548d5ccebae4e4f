/*
 * Maps an ever-growing level index onto a finite list of addresses. Init must run first: it
 * corrects the start index, then sizes the shuffle and copies the tail from the corrected value.
 * Get picks a lookup by strategy; indices inside the list resolve through LevelAt whichever
 * strategy is set, and only those past the end differ. An empty list ends in LevelAt too, which
 * shares its once-only error flag with Init.
 */
#include "levels/LevelsCollection.h"

#include "levels/LevelListRules.h"
#include "platform/scene/Random.h"
#include "platform/services/Assert.h"

namespace Modules::LevelSpawner {

namespace {
constexpr std::string_view Owner = "LevelsCollection";
// Lookups return references, so the empty result needs storage that outlives the call.
const std::string NoLevel;
} // namespace

void LevelsCollection::Init() {
    _shuffleStartId = Detail::CorrectShuffleStartId(_shuffleStartId, Levels.size(), Owner);
    const auto start = static_cast<std::size_t>(_shuffleStartId);
    // The start index must be corrected before this unsigned subtraction: a start of 7 with 5
    // levels would wrap round instead of giving a count.
    randomIDShuffle.emplace(std::string(SHUFFLE_SAVE_KEY), static_cast<int>(Levels.size() - start));
    _notSkipableLevels.assign(Levels.begin() + static_cast<std::ptrdiff_t>(start), Levels.end());
    _initialised = true;
    if (Levels.empty()) Detail::ReportEmptyList(_reportedEmpty, Owner);
}

const std::string& LevelsCollection::LevelAt(long long position) const {
    if (Levels.empty()) {
        Detail::ReportEmptyList(_reportedEmpty, Owner);
        return NoLevel;
    }
    const auto n = static_cast<long long>(Levels.size());
    return Levels[static_cast<std::size_t>(((position % n) + n) % n)];
}

const std::string& LevelsCollection::Get(int id) {
    switch (_overfillStrategy) {
    case OverfillStrategy::Loop:
        return GetLoop(id);
    case OverfillStrategy::PureRandom:
        return GetWithRandomOverFill(id);
    case OverfillStrategy::Shuffled:
        return GetWithShuffle(id);
    }
    RAMPART_ASSERT(_initialised, "LevelsCollection: Init must run before any lookup");
    RAMPART_ASSERT(id >= 0, "LevelsCollection: level indices are never negative");
    return LevelAt(id);
}

const std::string& LevelsCollection::GetLoop(int id) const {
    RAMPART_ASSERT(_initialised, "LevelsCollection: Init must run before any lookup");
    RAMPART_ASSERT(id >= 0, "LevelsCollection: level indices are never negative");
    if (static_cast<std::size_t>(id) < Levels.size() || _notSkipableLevels.empty()) return LevelAt(id);
    const auto m = static_cast<long long>(_notSkipableLevels.size());
    // With 5 levels and start 2 the tail holds 3: index 5 gives (5 - 2) % 3 = 0, which is
    // Levels[2], and index 7 gives Levels[4].
    return _notSkipableLevels[static_cast<std::size_t>((static_cast<long long>(id) - _shuffleStartId) % m)];
}

const std::string& LevelsCollection::GetWithRandomOverFill(int id) const {
    RAMPART_ASSERT(_initialised, "LevelsCollection: Init must run before any lookup");
    RAMPART_ASSERT(id >= 0, "LevelsCollection: level indices are never negative");
    if (static_cast<std::size_t>(id) < Levels.size()) return LevelAt(id);
    return GetRandom();
}

const std::string& LevelsCollection::GetWithShuffle(int id) {
    RAMPART_ASSERT(_initialised, "LevelsCollection: Init must run before any lookup");
    RAMPART_ASSERT(id >= 0, "LevelsCollection: level indices are never negative");
    if (static_cast<std::size_t>(id) < Levels.size() || Levels.empty()) return LevelAt(id);
    // The first index past the end opens a new cycle: 5 levels with start 2 turn index 5 into 3,
    // and 3 % 3 is position 0. The value counts from the tail's start, so the offset is added back
    // below.
    const int value = randomIDShuffle->Get(id - _shuffleStartId);
    return LevelAt(static_cast<long long>(_shuffleStartId) + value);
}

const std::string& LevelsCollection::GetRandom() const {
    if (Levels.empty()) return LevelAt(0);
    return LevelAt(Engine::Random::Range(0, static_cast<int>(Levels.size())));
}

void LevelsCollection::Check(Engine::ContentErrors& errors, std::string_view file,
                             std::string_view pointer) const {
    Detail::CheckLevelList(Levels, _shuffleStartId, "Levels", "_shuffleStartId", true, errors, file, pointer);
}

} // namespace Modules::LevelSpawner
