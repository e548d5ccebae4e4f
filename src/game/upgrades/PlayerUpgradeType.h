#pragma once
// The fifteen bonus types offered between the levels of a world. The values are also the indexes of
// the stored bonus-level array, so they must never be renumbered.
#include <cstdint>
#include <iterator>
#include <string_view>

namespace Modules::RP::Data {

enum class PlayerUpgradeType : int32_t {
    TripleShoot = 0,
    Ricochet = 1,
    ExplosionShoot = 2,
    IncreaseSpeed = 3,
    DecreaseReload = 4,
    MoreHP = 5,
    Heal = 6,
    IncreaseDamage = 7,
    DecreasesActiveItemActivation = 8,
    CritShoot = 9,
    Headshot = 10,
    StrongWall = 11,
    LifeDrain = 12,
    Money = 13,
    Frost = 14,
};

// Number of bonus types (one past the last value); the length of the stored bonus-level array.
inline constexpr int32_t PlayerUpgradeTypeCount = 15;

// The bonus types' names in content (offers, random lists) and on the command line, in value order.
inline constexpr std::string_view PlayerUpgradeTypeNames[] = {
    "TripleShoot", "Ricochet",   "ExplosionShoot", "IncreaseSpeed", "DecreaseReload",
    "MoreHP",      "Heal",       "IncreaseDamage", "DecreasesActiveItemActivation", "CritShoot",
    "Headshot",    "StrongWall", "LifeDrain",      "Money",         "Frost"};
static_assert(std::size(PlayerUpgradeTypeNames) == PlayerUpgradeTypeCount);

} // namespace Modules::RP::Data
