#pragma once
// The permanent upgrades bought with coins. The values index the stored bought-upgrade counts,
// so they must never be renumbered.
#include <cstdint>

namespace Modules::RP::Data {

enum class BoughtUpgradeType : int32_t {
    Health = 0,
    Damage = 1,
    Money = 2,
};

// Number of permanent upgrade types; the length of the stored bought-upgrade array.
inline constexpr int32_t BoughtUpgradeTypeCount = 3;

} // namespace Modules::RP::Data
