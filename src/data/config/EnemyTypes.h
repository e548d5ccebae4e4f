#pragma once
// The kinds of enemies. A level's enemy templates declare one of these, and the game configuration
// keeps one EnemyConfig record per kind. The values are authored by number too, so they must never
// be renumbered.
// Limitations: a value outside the enumeration can only come from unchecked content; it has no
// name and no record.
#include <cstdint>
#include <string>

namespace Modules::RP::Data {

enum class EnemyTypes : int32_t {
    Simple = 0,
    Ladder = 1,
    Armor1 = 2,
    Armor2 = 3,
    Armor3 = 4,
    Runner = 5,
    Tutorial = 6,
};

// Number of enemy kinds (one past the last value).
inline constexpr int32_t EnemyTypesCount = 7;

// True when the value is one of the enumerators.
inline constexpr bool IsValidEnemyType(EnemyTypes type) {
    return static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) < EnemyTypesCount;
}

// The enumerator's name ("Ladder"); the number in decimal for a value outside the enumeration.
std::string EnemyTypesName(EnemyTypes type);

} // namespace Modules::RP::Data
