/*
 * Chooses a level scene for an ever-growing level index. Init fixes the start index and builds the
 * shuffle from the list's size at that moment; lookups then read the list directly or go through
 * the shuffle. The list can also be exported to text and replaced from it, and checked for content
 * errors.
 */
#include "levels/AdditiveSceneModeSpawnConfig.h"

#include "levels/LevelListRules.h"
#include "platform/services/Assert.h"

namespace Modules::LevelSpawner::AdditiveSceneMode {

namespace {
constexpr std::string_view Owner = "AdditiveSceneModeSpawnConfig";
// Lookups return a reference, so the empty result needs an object that outlives the call.
const std::string NoScene;

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
} // namespace

void AdditiveSceneModeSpawnConfig::Init() {
    // The start index is corrected first because the shuffle's size depends on it. With 5 scenes
    // and start 2 the shuffle covers 3 ids; a start of 5 would leave none and becomes 0.
    _shuffleStartId = Detail::CorrectShuffleStartId(_shuffleStartId, SceneNames.size(), Owner);
    randomIDShuffle.emplace(std::string(SHUFFLE_SAVE_KEY),
                            static_cast<int>(SceneNames.size() - static_cast<std::size_t>(_shuffleStartId)));
    _initialised = true;
    if (SceneNames.empty()) Detail::ReportEmptyList(_reportedEmpty, Owner);
}

const std::string& AdditiveSceneModeSpawnConfig::GetCurrentSceneIndex(int currentLevel) {
    return GetWithShuffle(currentLevel);
}

const std::string& AdditiveSceneModeSpawnConfig::GetWithShuffle(int id) {
    RAMPART_ASSERT(_initialised, "AdditiveSceneModeSpawnConfig: Init must run before any lookup");
    RAMPART_ASSERT(id >= 0, "AdditiveSceneModeSpawnConfig: level indices are never negative");
    if (SceneNames.empty()) {
        Detail::ReportEmptyList(_reportedEmpty, Owner);
        return NoScene;
    }
    const auto n = static_cast<long long>(SceneNames.size());
    long long position = id;
    // With 5 scenes and start 2, index 4 is taken in order, while index 7 asks the shuffle for
    // entry 5; if that returns 1, the position is 3.
    if (position >= n)
        position = _shuffleStartId + static_cast<long long>(randomIDShuffle->Get(id - _shuffleStartId));
    // The double modulo brings any position into the list, for instance -1 to 4 with 5 scenes. It
    // also keeps the subscript valid if the list was replaced after the shuffle was sized.
    return SceneNames[static_cast<std::size_t>(((position % n) + n) % n)];
}

std::string AdditiveSceneModeSpawnConfig::ToConfigString() const {
    std::string text;
    for (const std::string& name : SceneNames) {
        text += name;
        text += ';';
    }
    return text;
}

void AdditiveSceneModeSpawnConfig::ApplyConfigFromString(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        // A missing ";" makes find return npos, which is cut to the text's end; start then passes
        // the size and the loop stops. "A; B;;" gives A and B.
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view piece = Trim(text.substr(start, end - start));
        if (!piece.empty()) names.emplace_back(piece);
        start = end + 1;
    }
    if (!names.empty()) SceneNames = std::move(names);
}

void AdditiveSceneModeSpawnConfig::Check(Engine::ContentErrors& errors, std::string_view file,
                                         std::string_view pointer) const {
    // The false says that the entries are plain scene names, so no address syntax is checked.
    Detail::CheckLevelList(SceneNames, _shuffleStartId, "SceneNames", "_shuffleStartId", false, errors, file,
                           pointer);
}

} // namespace Modules::LevelSpawner::AdditiveSceneMode
