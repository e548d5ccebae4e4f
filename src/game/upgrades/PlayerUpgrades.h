#pragma once
// The archer's current bonus levels (for the running world) and numbers of bought permanent
// upgrades. One instance per game session, injected into every game system; it is not saved
// itself but rebuilt from the stored arrays at every start.
// Limitations: a plain record; who may write which field is a convention (bonus levels: the bonus
// application system only; bought counts: the upgrade shop only).
#include <cstdint>
#include <string_view>

#include "game/upgrades/PlayerUpgradeType.h"

namespace Modules::RP::Data {

class PlayerUpgrades {
public:
    // Bonus levels of the current world.
    int32_t SpeedIncreasedLevel = 0;
    int32_t DecreasedReloadLevel = 0;
    int32_t MoreHPLevel = 0;
    int32_t DamageIncreasedLevel = 0;
    int32_t TripleShotLevel = 0;
    int32_t ExplosionShotLevel = 0;
    int32_t RicochetLevel = 0;
    int32_t CritLevel = 0;
    int32_t HeadShotLevel = 0;
    int32_t WallLevel = 0;
    int32_t LifeDrainLevel = 0;
    int32_t FrostLevel = 0;
    // Numbers of permanent upgrades bought.
    int32_t HealthBought = 0;
    int32_t DamageBought = 0;
    int32_t MoneyBought = 0;

    // The analytics name of a bonus type ("CriticalShot" for CritShoot); "UnknownBonus" for any
    // value outside the enumeration.
    static std::string_view UpgradeTypeToString(PlayerUpgradeType type);
};

} // namespace Modules::RP::Data
