/*
 * Declares the game-data types to the content registry, field by field. Plain fields state their
 * default and limits in place, while lists and records go through hooks that return a finished
 * value, or nothing once reading has recorded an error. The game configuration has one more stage:
 * when its fields are read, GameConfig::Check judges it as a whole. The tuning tables have no such
 * stage here, so their rule of at least one row is kept by the hooks together with Required.
 */
#include "data/Registration.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/config/ConfigReaders.h"
#include "data/config/GameConfigAsset.h"
#include "data/progress/ProgressionInfoSaveDataLoader.h"
#include "data/tuning/MappingRangeAsset.h"
#include "data/tuning/UpgradableValueAsset.h"
#include "data/tuning/UpgradableVectorAsset.h"

namespace Modules::RP::Data {

namespace {

using Engine::ElementCount;
using Engine::ValueReader;
using Modules::Upgradables::Data::UpgradableValueAsset;
using Modules::Upgradables::Data::UpgradableVectorAsset;
using Modules::Utils::Data::MappingRange;
using Modules::Utils::Data::MappingRangeAsset;
using Modules::Utils::Data::MappingRangeEntry;

// The largest finite float, used where a list needs a limit in form only. Its negative is the
// lowest finite float, so the range -FloatMax to FloatMax leaves out no finite number.
constexpr float FloatMax = std::numeric_limits<float>::max();
constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();

using FloatList = std::vector<float>;
using IntList = std::vector<int32_t>;

// Hooks for the per-level tables: non-negative factors, times and counts; chances in [0, 1].
// Emptiness is judged by GameConfig::Check, which names the table.
std::optional<FloatList> NotNegativeFloats(const ValueReader& value) {
    // Zero is let through, so a multiplier of 0 is a valid table row at this stage.
    return ReadFloatList(value, 0.0f, FloatMax);
}
// Chances are fractions, not percentages: 0.25 lies inside the limits, 25 does not.
std::optional<FloatList> Chances(const ValueReader& value) {
    return ReadFloatList(value, 0.0f, 1.0f);
}
// Per-shot counts (arrows of a volley, bounces): each becomes an arrow in flight, so they stay
// within what a frame can carry.
constexpr int32_t MaxShotCount = 50;
// ReadIntList accepts or refuses the list as a whole: [1, 2, 3] passes, while [1, 2, 51] yields no
// list at all, not a shortened or clamped one.
std::optional<IntList> ShotCounts(const ValueReader& value) {
    return ReadIntList(value, 0, MaxShotCount);
}

// [[x, y, z], ...], at least one.
std::optional<std::vector<glm::vec3>> ReadVectorTable(const ValueReader& value) {
    // The error list is shared with whatever was read before this value, so the count is
    // remembered and only new errors matter. This is the same test as Clean in ConfigReaders.cpp,
    // which is local to that file.
    const std::size_t before = value.Errors().Count();
    std::vector<glm::vec3> rows;
    // A bad row is replaced by a zero vector so that the loop goes on and the rows after it are
    // checked as well. The zero never reaches the asset, because the failed read has raised the
    // error count tested below.
    for (const ValueReader& element : value.Array(ElementCount::AtLeastOne))
        rows.push_back(element.Vec3().value_or(glm::vec3(0.0f)));
    if (value.Errors().Count() != before) return std::nullopt;
    return rows;
}

// [{"Id": "near", "Min": 0, "Max": 10, "MinValue": 1, "MaxValue": 2}, ...], at least one; sorted by Min
// as MappingRange::SetEntries sorts them.
std::optional<std::vector<MappingRangeEntry>> ReadMappingEntries(const ValueReader& value) {
    // Remembered for the test after the loop, which refuses the table if any entry added an error.
    const std::size_t before = value.Errors().Count();
    std::vector<MappingRangeEntry> entries;
    for (const ValueReader& element : value.Array(ElementCount::AtLeastOne)) {
        Engine::ObjectReader object = element.Object();
        // Starts with the defaults of MappingRangeEntry. A member that is absent keeps its default
        // and the entry stays valid; a member of the wrong kind keeps it too, but its recorded
        // error makes the whole table fail.
        MappingRangeEntry entry;
        entry.Id = object.Field("Id").String().value_or(entry.Id);
        entry.Min = object.Field("Min").Float().value_or(entry.Min);
        entry.Max = object.Field("Max").Float().value_or(entry.Max);
        entry.MinValue = object.Field("MinValue").Float().value_or(entry.MinValue);
        entry.MaxValue = object.Field("MaxValue").Float().value_or(entry.MaxValue);
        // Called once all five members have been asked for; a further member has to be read above
        // this line.
        object.Finish();
        entries.push_back(std::move(entry));
    }
    // Leaves before the sorting, so SetEntries is given only entries that were read without
    // errors.
    if (value.Errors().Count() != before) return std::nullopt;
    // A temporary MappingRange does the sorting, so the order is decided in SetEntries alone and a
    // change there needs no second edit here. The sorted entries are copied out and the temporary
    // is dropped.
    MappingRange sorted;
    sorted.SetEntries(std::move(entries));
    return sorted.GetEntries();
}

// An authored file names a field by the string given here, not by the C++ member: renaming a
// member is harmless to existing files, renaming its string is not. No field is marked Required,
// so leaving one out is not refused by this table; what the resulting configuration must contain
// is up to GameConfig::Check.
void RegisterGameConfig(Engine::ComponentRegistry& registry) {
    // The fields belong to the GameConfig base: their member types are named explicitly.
    using C = GameConfigAsset;
    // The numbers after a member pointer are default, minimum and maximum, the last two optional.
    // EachNonCritIncreaseChance has 0, 0 and 1, so 0.25 fits and 1.5 does not. FirstWorldLevels,
    // NextWorldEachLevel and BulletSpeed give a default only. The template arguments are needed
    // because &C::PlayerSpeed points to a member of the base class, and the compiler does not
    // convert it to a member of GameConfigAsset while it is still deducing the type.
    registry.Asset<C>("GameConfigAsset")
        .Int<int32_t>("DecreasesActiveItemActivationLevel", &C::DecreasesActiveItemActivationLevel, 0, 0)
        .Int<int32_t>("FirstWorldLevels", &C::FirstWorldLevels, 0)
        .Int<int32_t>("NextWorldEachLevel", &C::NextWorldEachLevel, 0)
        .Float<float>("PlayerSpeed", &C::PlayerSpeed, 0.0f, 0.0f)
        .Float<float>("PlayerDamage", &C::PlayerDamage, 0.0f, 0.0f)
        .Float<float>("PlayerHP", &C::PlayerHP, 0.0f, 0.0f)
        .Int<int32_t>("CoinsForLevelComplete", &C::CoinsForLevelComplete, 0, 0)
        .Int<int32_t>("CoinsForLevelFail", &C::CoinsForLevelFail, 0, 0)
        .Int<int32_t>("ShowBarrelShopEachLevel", &C::ShowBarrelShopEachLevel, 0, 0)
        .Int<int32_t>("BarrelCost", &C::BarrelCost, 0, 0)
        .Float<float>("ArmorLiveTime", &C::ArmorLiveTime, 0.0f, 0.0f)
        .Vec3("OnKillRagdollForcePush", &C::OnKillRagdollForcePush)
        .Float<float>("OnKillForceRandomness", &C::OnKillForceRandomness, 0.0f, 0.0f)
        .Vec3("LeftWallPoint", &C::LeftWallPoint)
        .Vec3("RightWallPoint", &C::RightWallPoint)
        .Custom<std::vector<EnemyConfig>>("EnemyConfigs", &C::EnemyConfigs, "a list of enemy records",
                                          ReadEnemyConfigs)
        .Float<float>("LadderStayToActivate", &C::LadderStayToActivate, 0.0f, 0.0f)
        .Float<float>("LadderDisappearTime", &C::LadderDisappearTime, 0.0f, 0.0f)
        .Float<float>("LadderWaitBeforeScaleDown", &C::LadderWaitBeforeScaleDown, 0.0f, 0.0f)
        .Float<float>("BarrelStayToActivate", &C::BarrelStayToActivate, 0.0f, 0.0f)
        .Float<float>("BarrelInitRotateTime", &C::BarrelInitRotateTime, 0.0f, 0.0f)
        .Float<float>("BarrelFloatDownTime", &C::BarrelFloatDownTime, 0.0f, 0.0f)
        .Float<float>("BarrelOneStepMoveTime", &C::BarrelOneStepMoveTime, 0.0f, 0.0f)
        .Custom<FloatCurve>("FlyCurve", &C::FlyCurve, "a curve {\"Keys\": [...]}", ReadFloatCurve)
        .Float<float>("PlayerShootRange", &C::PlayerShootRange, 0.0f, 0.0f)
        .Float<float>("ReloadTime", &C::ReloadTime, 0.0f, 0.0f)
        .Custom<Engine::AssetAddress>("BulletTemplateRef", &C::BulletTemplateRef, "a template address",
                                      ReadTemplateAddress)
        .Float<float>("BulletSpeed", &C::BulletSpeed, 0.0f)
        .Float<float>("HealthUpgradeValue", &C::HealthUpgradeValue, 0.0f, 0.0f)
        .Int<int32_t>("HealthUpgradeCost", &C::HealthUpgradeCost, 0, 0)
        .Float<float>("DamageUpgradeValue", &C::DamageUpgradeValue, 0.0f, 0.0f)
        .Int<int32_t>("DamageUpgradeCost", &C::DamageUpgradeCost, 0, 0)
        .Float<float>("MoneyUpgradeValue", &C::MoneyUpgradeValue, 0.0f, 0.0f)
        .Int<int32_t>("MoneyUpgradeCost", &C::MoneyUpgradeCost, 0, 0)
        .Float<float>("TripleShootArea", &C::TripleShootArea, 0.0f, 0.0f)
        .Float<float>("TripleShootEnemyFindRange", &C::TripleShootEnemyFindRange, 0.0f, 0.0f)
        .Float<float>("TripleShootDmgMultiplier", &C::TripleShootDmgMultiplier, 0.0f, 0.0f)
        .Custom<IntList>("TripleShootNumberOfArrows", &C::TripleShootNumberOfArrows, "a list of counts",
                         ShotCounts)
        .Float<float>("RicochetDmgMultiplier", &C::RicochetDmgMultiplier, 0.0f, 0.0f)
        .Float<float>("RicochetMinSqrDistance", &C::RicochetMinSqrDistance, 0.0f, 0.0f)
        .Custom<IntList>("NumberOfRicochet", &C::NumberOfRicochet, "a list of counts", ShotCounts)
        .Float<float>("ExplosionShootDmgMultiplier", &C::ExplosionShootDmgMultiplier, 0.0f, 0.0f)
        .Custom<FloatList>("ExplosionRange", &C::ExplosionRange, "a list of numbers", NotNegativeFloats)
        .Custom<FloatList>("RunningSpeedMultiplier", &C::RunningSpeedMultiplier, "a list of numbers",
                           NotNegativeFloats)
        .Custom<FloatList>("ReloadTimeMultiplier", &C::ReloadTimeMultiplier, "a list of numbers",
                           NotNegativeFloats)
        .Custom<FloatList>("PlayerDamageMultiplier", &C::PlayerDamageMultiplier, "a list of numbers",
                           NotNegativeFloats)
        .Custom<FloatList>("PlayerHPMultiplier", &C::PlayerHPMultiplier, "a list of numbers",
                           NotNegativeFloats)
        .Custom<FloatList>("ItemActivateTimeDecreaser", &C::ItemActivateTimeDecreaser, "a list of numbers",
                           NotNegativeFloats)
        .Float<float>("EachNonCritIncreaseChance", &C::EachNonCritIncreaseChance, 0.0f, 0.0f, 1.0f)
        .Custom<FloatList>("CritChance", &C::CritChance, "a list of chances", Chances)
        .Custom<FloatList>("CritDamageMultiplier", &C::CritDamageMultiplier, "a list of numbers",
                           NotNegativeFloats)
        .Float<float>("EachNonHeadshotIncreaseChance", &C::EachNonHeadshotIncreaseChance, 0.0f, 0.0f, 1.0f)
        .Custom<FloatList>("HeadshotChance", &C::HeadshotChance, "a list of chances", Chances)
        .Custom<FloatList>("WallClimbTimeMultiplier", &C::WallClimbTimeMultiplier, "a list of numbers",
                           NotNegativeFloats)
        .Custom<FloatList>("DamageToLifeMultiplier", &C::DamageToLifeMultiplier, "a list of numbers",
                           NotNegativeFloats)
        .Int<int32_t>("AddMoneyBonus", &C::AddMoneyBonus, 0, 0)
        .Float<float>("FrostActiveTime", &C::FrostActiveTime, 0.0f, 0.0f)
        .Custom<FloatList>("FrostSpeedMultiplier", &C::FrostSpeedMultiplier, "a list of numbers",
                           NotNegativeFloats)
        .Validate([](const C& config, Engine::ContentErrors& errors, std::string_view file) {
            // Works on the filled object, so it can refuse what the hooks let through, such as an
            // empty per-level table. The file name is passed on so that its messages can say where
            // the problem is.
            config.Check(errors, file);
        });
}

} // namespace

void RegisterDataTypes(Engine::ComponentRegistry& registry) {
    RegisterGameConfig(registry);

    // Tuning tables: every table needs at least one row.
    registry.Asset<UpgradableValueAsset>("UpgradableValueAsset")
        .Custom<FloatList>("_values", &UpgradableValueAsset::_values, "a list of numbers",
                           [](const ValueReader& value) {
                               // Unlike the per-level tables, these rows may be negative. Required
                               // covers a list that is absent and AtLeastOne a list that is
                               // present but empty; the one-row rule needs both.
                               return ReadFloatList(value, -FloatMax, FloatMax, ElementCount::AtLeastOne);
                           })
        .Required()
        .Float<float>("_valueIncreaseRate", &UpgradableValueAsset::_valueIncreaseRate, 0.0f)
        .String("_valuesRange", &UpgradableValueAsset::_valuesRange);
    // The same shape as the table of single values, with a vector for each row and for the
    // increase rate. The two range strings are taken as text, with no check of their content here.
    registry.Asset<UpgradableVectorAsset>("UpgradableVectorAsset")
        .Custom<std::vector<glm::vec3>>("_values", &UpgradableVectorAsset::_values, "a list of 3-vectors",
                                        ReadVectorTable)
        .Required()
        .Vec3("_valueIncreaseRate", &UpgradableVectorAsset::_valueIncreaseRate)
        .String("_YValuesRange", &UpgradableVectorAsset::_YValuesRange)
        .String("_ZValuesRange", &UpgradableVectorAsset::_ZValuesRange);
    // The entries reach the asset already sorted by ReadMappingEntries, so authors may list them
    // in any order.
    registry.Asset<MappingRangeAsset>("MappingRangeAsset")
        .Custom<std::vector<MappingRangeEntry>>("_entries", &MappingRangeAsset::_entries,
                                                "a list of mapping entries", ReadMappingEntries)
        .Required();

    using Loader = Modules::PlayerLevel::ProgressionInfoSaveDataLoader;
    using Action = Loader::AfterLoadAction;
    // Leaving out _afterLoad means RemoveComponent. A new AfterLoadAction needs its own row here
    // before content can name it.
    registry.Component<Loader>("ProgressionInfoSaveDataLoader")
        .Enum("_afterLoad", &Loader::_afterLoad,
              {{"RemoveComponent", Action::RemoveComponent},
               {"RemoveSceneObject", Action::RemoveSceneObject},
               {"DoNothing", Action::DoNothing}},
              Action::RemoveComponent);
}

} // namespace Modules::RP::Data
