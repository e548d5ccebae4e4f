/*
 * Pins the reported name of each upgrade to its stored number, and checks that a default-built
 * record starts at zero. The tests are independent of one another. Compile-time size checks tie
 * the name table and the field list to the real enumeration and record, so a new upgrade type or
 * field stops the build until it is listed here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>

#include "game/upgrades/PlayerUpgrades.h"

namespace {

using Modules::RP::Data::PlayerUpgrades;
using Modules::RP::Data::PlayerUpgradeType;
using Modules::RP::Data::PlayerUpgradeTypeCount;

struct NameCase {
    int32_t Value;
    std::string_view Name;
};

// The analytics names, keyed by the stored numeric value (which is also the bonus-array index).
constexpr NameCase kAnalyticsNames[] = {
    {0, "Multishot"}, {1, "Ricochet"},     {2, "ExplosionShot"}, {3, "RunningSpeed"}, {4, "AttackSpeed"},
    {5, "MoreLife"},  {6, "Heal"},         {7, "HitDamage"},     {8, "FastDrop"},     {9, "CriticalShot"},
    {10, "Headshot"}, {11, "WallUpgrade"}, {12, "LifeDrain"},    {13, "Money"},       {14, "Frost"},
};

TEST(PlayerUpgradesTest, AnalyticsNameOfEveryBonusValue) {
    // Only the lengths are compared, so a new row still needs the right number and name.
    static_assert(std::size(kAnalyticsNames) == PlayerUpgradeTypeCount);
    for (const NameCase& c : kAnalyticsNames) {
        EXPECT_EQ(PlayerUpgrades::UpgradeTypeToString(static_cast<PlayerUpgradeType>(c.Value)), c.Name)
            << "value " << c.Value;
    }
    // The enumerator's own spelling differs from the reported name, so this pair is also pinned by
    // enumerator.
    EXPECT_EQ(PlayerUpgrades::UpgradeTypeToString(PlayerUpgradeType::CritShoot), "CriticalShot");
}

TEST(PlayerUpgradesTest, ValuesOutsideTheEnumerationAreUnknown) {
    // PlayerUpgradeTypeCount is the first value past the end, 15 with this table, which catches an
    // off-by-one bound; -1 catches a missing lower bound.
    for (int32_t value : {PlayerUpgradeTypeCount, -1, 1000}) {
        EXPECT_EQ(PlayerUpgrades::UpgradeTypeToString(static_cast<PlayerUpgradeType>(value)), "UnknownBonus")
            << "value " << value;
    }
}

TEST(PlayerUpgradesTest, NewRecordHoldsZeroInEveryField) {
    // Build over garbage so a field without an initialiser would show up.
    alignas(PlayerUpgrades) unsigned char storage[sizeof(PlayerUpgrades)];
    std::memset(storage, 0xA5, sizeof storage);
    // No parentheses after the type: PlayerUpgrades() could zero the memory first and hide a field
    // that has no initialiser.
    auto* upgrades = new (storage) PlayerUpgrades;
    const int32_t fields[] = {
        upgrades->SpeedIncreasedLevel, upgrades->DecreasedReloadLevel,
        upgrades->MoreHPLevel,         upgrades->DamageIncreasedLevel,
        upgrades->TripleShotLevel,     upgrades->ExplosionShotLevel,
        upgrades->RicochetLevel,       upgrades->CritLevel,
        upgrades->HeadShotLevel,       upgrades->WallLevel,
        upgrades->LifeDrainLevel,      upgrades->FrostLevel,
        upgrades->HealthBought,        upgrades->DamageBought,
        upgrades->MoneyBought,
    };
    // Holds while the record contains nothing but int32_t fields: 15 fields of 4 bytes make 60.
    static_assert(sizeof(fields) == sizeof(PlayerUpgrades), "every field is listed");
    for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i], 0) << "field " << i;
    // Placement new has no matching automatic destruction, so the destructor is called by hand;
    // the storage itself is on the stack.
    upgrades->~PlayerUpgrades();
}

} // namespace
