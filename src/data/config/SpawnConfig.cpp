/*
 * Treats Waves and AdditionalWaves as one sequence laid end to end, counts it, hands it out and
 * validates it. GetCurrentWave moves the cursor _currentWave, and IsLastWave compares that cursor
 * with the length from NumberOfWaves, so both need the same isNextWorld value throughout a level.
 * The enemy counts go through CountNumberOfEnemies, one list at a time. Ladder counts and
 * CheckHasEnemyConfigs read the declared enemy type, so they only mean something after the
 * template references are resolved.
 */
#include "data/config/SpawnConfig.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/content/JsonPointer.h"
#include "platform/services/Log.h"

namespace Modules::RP::Data {

bool SpawnConfig::IsNextWorld(const GameConfig& config) {
    return config.GetWorldNumber() > 2;
}

int SpawnConfig::NumberOfWaves(bool isNextWorld) const {
    std::size_t count = Waves.size();
    if (isNextWorld) count += AdditionalWaves.size();
    // Limit the size before the cast, because a larger std::size_t would not fit in an int.
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

const SpawnWave& SpawnConfig::GetCurrentWave(bool isNextWorld) {
    const int count = NumberOfWaves(isNextWorld);
    if (count == 0) {
        if (!_reportedNoWaves) {
            _reportedNoWaves = true;
            Engine::Log::Error("SpawnConfig: the level has no waves (unchecked configuration); it spawns no "
                               "enemies");
        }
        // The caller receives a reference, so the empty wave must outlive the call. The cursor is
        // not moved on this path.
        static const SpawnWave none{};
        return none;
    }
    // After the last wave the cursor equals count, and the clamp brings it back to the last index.
    // With 3 waves and a cursor of 3, i is 2 and the cursor becomes 3 again, so it never runs past
    // the end.
    const int i = std::clamp(_currentWave, 0, count - 1);
    _currentWave = i + 1;
    const auto index = static_cast<std::size_t>(i);
    if (index < Waves.size()) return Waves[index];
    // With 5 Waves, index 6 is AdditionalWaves[1].
    return AdditionalWaves[index - Waves.size()];
}

bool SpawnConfig::IsLastWave(bool isNextWorld) const {
    return _currentWave >= NumberOfWaves(isNextWorld);
}

int SpawnConfig::GetNumberOfEnemies(bool isNextWorld) const {
    // Each list total can be close to the int maximum, so the two are added in 64 bits and limited
    // afterwards.
    int64_t count = CountNumberOfEnemies(Waves, false);
    if (isNextWorld) count += CountNumberOfEnemies(AdditionalWaves, false);
    return static_cast<int>(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

int SpawnConfig::GetNumberOfLadderEnemies(bool isNextWorld) const {
    int64_t count = CountNumberOfEnemies(Waves, true);
    if (isNextWorld) count += CountNumberOfEnemies(AdditionalWaves, true);
    return static_cast<int>(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

int SpawnConfig::CountNumberOfEnemies(std::span<const SpawnWave> waves, bool countLadderEnemies) {
    // Summed wide and clamped: unchecked counts must not overflow.
    int64_t count = 0;
    for (const SpawnWave& wave : waves) {
        // An unresolved reference holds an empty optional, which compares unequal to Ladder, so
        // the wave is skipped.
        if (countLadderEnemies && wave.EnemyTemplateRef.DeclaredType != EnemyTypes::Ladder) continue;
        count += wave.SpawnCount;
    }
    return static_cast<int>(
        std::clamp<int64_t>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SpawnConfig::Check(Engine::ContentErrors& errors, std::string_view file,
                        std::string_view pointer) const {
    // An empty AdditionalWaves list is allowed and gets no error.
    if (Waves.empty()) {
        errors.Add(std::string(file), Engine::PointerAppend(pointer, "Waves"),
                   "expected at least one wave (AdditionalWaves are only used from the third world on), "
                   "found none");
    }
    const struct {
        std::string_view Name;
        const std::vector<SpawnWave>& List;
    } lists[] = {{"Waves", Waves}, {"AdditionalWaves", AdditionalWaves}};
    // The name paired with each list becomes part of the error position: the third entry of Waves
    // is reported under "/Waves/2" below pointer.
    for (const auto& list : lists) {
        const std::string listPointer = Engine::PointerAppend(pointer, list.Name);
        for (std::size_t i = 0; i < list.List.size(); ++i)
            list.List[i].Check(errors, file, Engine::PointerAppend(listPointer, i));
    }
}

void SpawnConfig::CheckHasEnemyConfigs(const GameConfig& config, Engine::ContentErrors& errors,
                                       std::string_view file, std::string_view pointer) const {
    const struct {
        std::string_view Name;
        const std::vector<SpawnWave>& List;
    } lists[] = {{"Waves", Waves}, {"AdditionalWaves", AdditionalWaves}};
    for (const auto& list : lists) {
        const std::string listPointer = Engine::PointerAppend(pointer, list.Name);
        for (std::size_t i = 0; i < list.List.size(); ++i) {
            const std::optional<EnemyTypes> type = list.List[i].EnemyTemplateRef.DeclaredType;
            // A wave without a resolved type is passed over here; a missing template address is
            // reported by SpawnWave::Check instead.
            if (!type || config.HasEnemyConfig(*type)) continue;
            errors.Add(std::string(file),
                       Engine::PointerAppend(Engine::PointerAppend(listPointer, i), "EnemyTemplateRef"),
                       "the enemy template declares the type '" + EnemyTypesName(*type) +
                           "', which has no record in GameConfig.EnemyConfigs");
        }
    }
}

} // namespace Modules::RP::Data
