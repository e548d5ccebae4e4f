/*
 * Maps a bonus type to its analytics name with one switch over string literals, so the returned
 * view stays valid for the whole run. These names differ from PlayerUpgradeTypeNames:
 * DecreaseReload is "AttackSpeed" here but "DecreaseReload" in content, so neither set can stand
 * in for the other.
 */
#include "game/upgrades/PlayerUpgrades.h"

namespace Modules::RP::Data {

std::string_view PlayerUpgrades::UpgradeTypeToString(PlayerUpgradeType type) {
    switch (type) {
    case PlayerUpgradeType::TripleShoot:
        return "Multishot";
    case PlayerUpgradeType::Ricochet:
        return "Ricochet";
    case PlayerUpgradeType::ExplosionShoot:
        return "ExplosionShot";
    case PlayerUpgradeType::IncreaseSpeed:
        return "RunningSpeed";
    case PlayerUpgradeType::DecreaseReload:
        return "AttackSpeed";
    case PlayerUpgradeType::MoreHP:
        return "MoreLife";
    case PlayerUpgradeType::Heal:
        return "Heal";
    case PlayerUpgradeType::IncreaseDamage:
        return "HitDamage";
    case PlayerUpgradeType::DecreasesActiveItemActivation:
        return "FastDrop";
    case PlayerUpgradeType::CritShoot:
        return "CriticalShot";
    case PlayerUpgradeType::Headshot:
        return "Headshot";
    case PlayerUpgradeType::StrongWall:
        return "WallUpgrade";
    case PlayerUpgradeType::LifeDrain:
        return "LifeDrain";
    case PlayerUpgradeType::Money:
        return "Money";
    case PlayerUpgradeType::Frost:
        return "Frost";
    }
    // Reached by a number cast to the enumeration that matches no case, such as 15.
    return "UnknownBonus";
}

} // namespace Modules::RP::Data
