/*
 * Calls GameConfig and GetUpgrade directly on values built in code, so values that Check would
 * refuse can reach the calculations too. The calculations are expected to cope with such values by
 * clamping or falling back, and captured logs show how often they complain. Levels count from 0
 * while worlds and waves count from 1. The overloads without a level read the process-wide
 * ProgressionInfo::CurrentLevel, which tests set through CurrentLevelScope. The Check tests start
 * from ValidConfig and damage it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/config/GameConfig.h"
#include "data/config/PlayerUpgradesExtension.h"
#include "data/progress/ProgressionInfo.h"
#include "platform/services/Log.h"

namespace {

using Modules::PlayerLevel::ProgressionInfo;
using Modules::RP::Data::EnemyConfig;
using Modules::RP::Data::EnemyTypes;
using Modules::RP::Data::GameConfig;
namespace PlayerUpgradesExtension = Modules::RP::Data::PlayerUpgradesExtension;

// Sets the process-wide current level for one test and puts the previous one back.
class CurrentLevelScope {
public:
    // The old level is stored by the initialiser, before the body overwrites it; taking it any
    // later would save the new value.
    explicit CurrentLevelScope(int level) : _saved(ProgressionInfo::CurrentLevel) {
        ProgressionInfo::CurrentLevel = level;
    }
    // Runs on every way out of the scope, including the end of a loop pass, so later tests do not
    // inherit the level.
    ~CurrentLevelScope() { ProgressionInfo::CurrentLevel = _saved; }

private:
    int _saved;
};

// Sets only the two world sizes and leaves the rest at defaults, which is enough for the world
// arithmetic but not for Check.
GameConfig WorldConfig(int firstWorldLevels, int nextWorldEachLevel) {
    GameConfig config;
    config.FirstWorldLevels = firstWorldLevels;
    config.NextWorldEachLevel = nextWorldEachLevel;
    return config;
}

TEST(GameConfigWorldTest, FiveLevelFirstWorldThenWorldsOfTen) {
    const GameConfig config = WorldConfig(5, 10);
    struct Case {
        int Level, World, Wave;
        bool Last;
    };
    // The rows sit on both sides of each world border. Level 14 is 14 - 5 = 9 levels past the
    // first world: 9 / 10 + 2 gives world 2, 9 % 10 + 1 gives wave 10, so it is the last. Level
    // 105 is 100 past it, hence world 100 / 10 + 2 = 12 and wave 1.
    const Case cases[] = {
        {0, 1, 1, false},  {3, 1, 4, false},  {4, 1, 5, true},     {5, 2, 1, false},
        {6, 2, 2, false},  {13, 2, 9, false}, {14, 2, 10, true},   {15, 3, 1, false},
        {24, 3, 10, true}, {25, 4, 1, false}, {104, 11, 10, true}, {105, 12, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config.GetWorldNumber(c.Level), c.World) << "level " << c.Level;
        EXPECT_EQ(config.GetWorldWaveNumber(c.Level), c.Wave) << "level " << c.Level;
        EXPECT_EQ(config.IsWorldLastLevel(c.Level), c.Last) << "level " << c.Level;
    }
}

TEST(GameConfigWorldTest, SmallFirstWorlds) {
    struct Case {
        int First, Each, Level, World, Wave;
        bool Last;
    };
    // With a first world of 1 and worlds of 3, level 3 is 2 past the first world: world 2 / 3 + 2
    // = 2, wave 3. An empty first world does not shift the numbering, so with one-level worlds
    // level 7 is in world 7 / 1 + 2 = 9.
    const Case cases[] = {
        {1, 3, 0, 1, 1, true},  // a first world of one level is its own last level
        {1, 3, 1, 2, 1, false}, //
        {1, 3, 3, 2, 3, true},  //
        {0, 3, 0, 2, 1, false}, // no first world: level 0 opens world 2
        {0, 3, 2, 2, 3, true},  //
        {0, 1, 7, 9, 1, true},  // one-level worlds: every level is the last of its world
    };
    for (const Case& c : cases) {
        const GameConfig config = WorldConfig(c.First, c.Each);
        const std::string where = "F=" + std::to_string(c.First) + " N=" + std::to_string(c.Each) +
                                  " level " + std::to_string(c.Level);
        EXPECT_EQ(config.GetWorldNumber(c.Level), c.World) << where;
        EXPECT_EQ(config.GetWorldWaveNumber(c.Level), c.Wave) << where;
        EXPECT_EQ(config.IsWorldLastLevel(c.Level), c.Last) << where;
    }
}

// Checks that GetFirstLevelOfWorld is the inverse of the level-to-world arithmetic. World 3, for
// example, starts at 5 + (3 - 2) * 10 = 15.
TEST(GameConfigWorldTest, FirstLevelOfEveryWorldOpensIt) {
    const GameConfig config = WorldConfig(5, 10);
    EXPECT_EQ(config.GetFirstLevelOfWorld(1), 0);
    EXPECT_EQ(config.GetFirstLevelOfWorld(2), 5);
    EXPECT_EQ(config.GetFirstLevelOfWorld(3), 15);
    // Starts at 2 because the body looks at the level before the world, and world 1 begins at
    // level 0.
    for (int world = 2; world <= 8; ++world) {
        const int first = config.GetFirstLevelOfWorld(world);
        EXPECT_EQ(config.GetWorldNumber(first), world);
        EXPECT_EQ(config.GetWorldWaveNumber(first), 1);
        EXPECT_TRUE(config.IsWorldLastLevel(first - 1)) << "the level before world " << world;
    }
}

TEST(GameConfigWorldTest, OperationsWithoutALevelReadTheCurrentLevel) {
    const GameConfig config = WorldConfig(5, 10);
    struct Case {
        int Level, World, Wave;
        bool Last;
    };
    for (const Case& c : {Case{4, 1, 5, true}, Case{14, 2, 10, true}, Case{15, 3, 1, false}}) {
        // Declared inside the loop so that each pass puts the previous level back before the next
        // one sets its own.
        const CurrentLevelScope level(c.Level);
        EXPECT_EQ(config.GetWorldNumber(), c.World) << c.Level;
        EXPECT_EQ(config.GetWorldWaveNumber(), c.Wave) << c.Level;
        EXPECT_EQ(config.IsWorldLastLevel(), c.Last) << c.Level;
    }
}

// With the size taken as 1, level 5 is 5 - 2 = 3 levels past the first world and so in world 3 + 2
// = 5, and world 4 starts at 2 + (4 - 2) * 1 = 4.
TEST(GameConfigWorldTest, NonPositiveWorldSizeCountsAsOneAndLogsOnce) {
    for (int each : {0, -4}) {
        // The capture comes before the first call, since the message is due on the earliest use of
        // the bad size.
        Engine::Log::ScopedCapture log;
        const GameConfig config = WorldConfig(2, each);
        EXPECT_EQ(config.GetWorldNumber(1), 1);
        EXPECT_EQ(config.GetWorldNumber(2), 2);
        EXPECT_EQ(config.GetWorldNumber(5), 5);
        EXPECT_EQ(config.GetWorldWaveNumber(5), 1);
        EXPECT_TRUE(config.IsWorldLastLevel(5));
        EXPECT_EQ(config.GetFirstLevelOfWorld(4), 4);
        // Six calls have used the bad size by now, yet one message is expected. The second pass
        // must log again, with -4 in the text.
        EXPECT_EQ(log.Count("NextWorldEachLevel is " + std::to_string(each)), 1) << each;
    }
}

TEST(GameConfigWorldTest, ExtremeUncheckedValuesDoNotOverflow) {
    // INT_MAX - INT_MIN does not fit an int, and neither would the resulting world number, which
    // is expected to stop at INT_MAX. The wave is still 1, since each world has one level.
    const GameConfig negativeFirst = WorldConfig(INT_MIN, 1);
    EXPECT_EQ(negativeFirst.GetWorldNumber(INT_MAX), INT_MAX);
    EXPECT_EQ(negativeFirst.GetWorldWaveNumber(INT_MAX), 1);
    const GameConfig config = WorldConfig(5, 10);
    // 5 + (INT_MAX - 2) * 10 is far beyond an int, so the result is held at INT_MAX. The opposite
    // direction divides by 10 and fits without clamping.
    EXPECT_EQ(config.GetFirstLevelOfWorld(INT_MAX), INT_MAX);
    EXPECT_EQ(config.GetWorldNumber(INT_MAX), (INT_MAX - 5) / 10 + 2);
}

TEST(GetUpgradeTest, LevelsAreClampedIntoTheArray) {
    const std::vector<int> array = {10, 20, 30};
    struct Case {
        int Level, Expected;
    };
    // Bonus levels count from 1, so level 2 reads the entry at index 1. Anything below 1 gives the
    // first entry and anything above 3 the last. INT_MIN is here because subtracting 1 before
    // clamping would overflow.
    const Case cases[] = {{INT_MIN, 10}, {-3, 10}, {0, 10},   {1, 10},      {2, 20},
                          {3, 30},       {4, 30},  {100, 30}, {INT_MAX, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayerUpgradesExtension::GetUpgrade(array, c.Level), c.Expected) << c.Level;

    const std::vector<float> single = {0.25f};
    for (int level : {0, 1, 9}) EXPECT_EQ(PlayerUpgradesExtension::GetUpgrade(single, level), 0.25f);
}

TEST(GetUpgradeTest, EmptyArrayGivesZeroAndLogsOnce) {
    // The "already reported" state outlives a single test, so without this reset an earlier lookup
    // in an empty array could have used up the one message counted below.
    PlayerUpgradesExtension::Detail::ResetEmptyArrayReport();
    Engine::Log::ScopedCapture log;
    const std::vector<float> empty;
    const std::vector<int> emptyInts;
    EXPECT_EQ(PlayerUpgradesExtension::GetUpgrade(empty, 1), 0.0f);
    EXPECT_EQ(PlayerUpgradesExtension::GetUpgrade(empty, 5), 0.0f);
    EXPECT_EQ(PlayerUpgradesExtension::GetUpgrade(emptyInts, 2), 0);
    // One message in total, although both a float and an int array were empty: the report is
    // shared between element types.
    EXPECT_EQ(log.Count("a bonus-level array is empty"), 1);
}

TEST(GameConfigDamageTest, BonusLevelAndBoughtUpgrades) {
    GameConfig config;
    config.PlayerDamage = 10.0f;
    config.PlayerDamageMultiplier = {1.5f, 2.0f};
    config.DamageUpgradeValue = 0.1f;
    struct Case {
        int Level, Bought;
        float Expected;
    };
    // The multiplier applies first and bought upgrades then add a share of that result: level 5
    // takes the last multiplier, 10 * 2 = 20, and one purchase adds 20 * 1 * 0.1 = 2, giving 22.
    // Levels below 1 leave the base damage as it is, unlike GetUpgrade, which would return the
    // first entry for them.
    const Case cases[] = {
        {0, 0, 10.0f},  // level 0 ignores the first multiplier even though it is not 1
        {-1, 0, 10.0f}, //
        {1, 0, 15.0f},  //
        {1, 2, 18.0f},  // 15 + 15 * 2 * 0.1
        {0, 2, 12.0f},  //
        {2, 0, 20.0f},  //
        {5, 1, 22.0f},  // past the table: its last multiplier
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(config.GetPlayerDamage(c.Level, c.Bought), c.Expected) << c.Level << ", " << c.Bought;
}

TEST(GameConfigTest, SquaredRanges) {
    GameConfig config;
    config.PlayerShootRange = 3.0f;
    // Squaring drops the sign, so a negative range behaves like its positive counterpart.
    config.TripleShootEnemyFindRange = -4.0f;
    EXPECT_EQ(config.PlayerShootRangeSqr(), 9.0f);
    EXPECT_EQ(config.TripleShootEnemyFindRangeSqr(), 16.0f);
    EnemyConfig enemy;
    enemy.AttackRange = 1.5f;
    EXPECT_EQ(enemy.AttackSqrRange(), 2.25f);
}

// Sets just the two members the tests care about; the others keep their defaults.
EnemyConfig Enemy(EnemyTypes type, float hp) {
    EnemyConfig enemy;
    enemy.Type = type;
    enemy.HP = hp;
    return enemy;
}

TEST(GameConfigEnemyTest, FirstRecordOfTheTypeWins) {
    GameConfig config;
    // Check refuses a second record of a type, but the lookup has to be predictable without it, so
    // the earlier of the two Ladder records is expected.
    config.EnemyConfigs = {Enemy(EnemyTypes::Simple, 1), Enemy(EnemyTypes::Ladder, 2),
                           Enemy(EnemyTypes::Ladder, 3)};
    Engine::Log::ScopedCapture log;
    EXPECT_EQ(config.GetEnemyConfig(EnemyTypes::Ladder).HP, 2.0f);
    EXPECT_EQ(config.GetEnemyConfig(EnemyTypes::Simple).HP, 1.0f);
    EXPECT_TRUE(config.HasEnemyConfig(EnemyTypes::Ladder));
    EXPECT_FALSE(config.HasEnemyConfig(EnemyTypes::Runner));
    // Neither a successful lookup nor asking HasEnemyConfig for an absent type may log anything;
    // only GetEnemyConfig complains about a miss.
    EXPECT_TRUE(log.Entries().empty());
}

TEST(GameConfigEnemyTest, MissingTypeGivesTheFirstRecordAndLogsEveryCall) {
    GameConfig config;
    // The fallback goes by position, not by type: Armor1 is first, so its 7 is what the missing
    // Runner yields.
    config.EnemyConfigs = {Enemy(EnemyTypes::Armor1, 7), Enemy(EnemyTypes::Simple, 1)};
    Engine::Log::ScopedCapture log;
    EXPECT_EQ(config.GetEnemyConfig(EnemyTypes::Runner).HP, 7.0f);
    EXPECT_EQ(log.Count("Enemy type: 'Runner' not found!"), 1);
    EXPECT_EQ(config.GetEnemyConfig(EnemyTypes::Runner).HP, 7.0f);
    EXPECT_EQ(log.Count("Enemy type: 'Runner' not found!"), 2);
    // A value without an enumerator name is printed as its number, so the log still tells which
    // type was asked for.
    config.GetEnemyConfig(static_cast<EnemyTypes>(42));
    EXPECT_EQ(log.Count("Enemy type: '42' not found!"), 1);
}

TEST(GameConfigEnemyTest, NoRecordsGiveZerosAndLogOnce) {
    const GameConfig config;
    Engine::Log::ScopedCapture log;
    EXPECT_EQ(config.GetEnemyConfig(EnemyTypes::Simple).HP, 0.0f);
    EXPECT_EQ(config.GetEnemyConfig(EnemyTypes::Ladder).Speed, 0.0f);
    // With no records there is no first one to fall back to, so zeros come back. Unlike a missing
    // type, this is logged once and without an extra "not found" message.
    EXPECT_EQ(log.Count("EnemyConfigs is empty"), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
}

// The sound starting point for the Check tests. It has two curve keys and two enemy records
// because the cases below damage entries at index 1.
GameConfig ValidConfig() {
    GameConfig config = WorldConfig(5, 10);
    config.BulletSpeed = 12.0f;
    config.BulletTemplateRef.Address = "templates/arrow";
    config.FlyCurve.Keys = {{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    EnemyConfig simple = Enemy(EnemyTypes::Simple, 10);
    simple.Speed = 2.0f;
    simple.CoinsForKill = 3;
    config.EnemyConfigs = {simple, Enemy(EnemyTypes::Ladder, 20)};
    config.TripleShootNumberOfArrows = {3};
    config.NumberOfRicochet = {1};
    // The pointers let one loop write to the twelve float tables inside config. A new table that
    // Check requires must be added here too, or the valid configuration stops being valid.
    for (std::vector<float>* array :
         {&config.ExplosionRange, &config.RunningSpeedMultiplier, &config.ReloadTimeMultiplier,
          &config.PlayerDamageMultiplier, &config.PlayerHPMultiplier, &config.ItemActivateTimeDecreaser,
          &config.CritChance, &config.CritDamageMultiplier, &config.HeadshotChance,
          &config.WallClimbTimeMultiplier, &config.DamageToLifeMultiplier, &config.FrostSpeedMultiplier})
        *array = {1.0f};
    return config;
}

// The baseline for the next test: an error already present in ValidConfig would spoil the count in
// every case there.
TEST(GameConfigCheckTest, ValidConfigHasNoErrors) {
    Engine::ContentErrors errors;
    ValidConfig().Check(errors, "configs/game");
    EXPECT_TRUE(errors.Empty()) << errors.Format();
}

TEST(GameConfigCheckTest, EachUnusableValueIsReportedAtItsPointer) {
    struct Case {
        std::string Pointer;
        std::function<void(GameConfig&)> Break;
    };
    // Some pointers appear twice because one member can fail in two ways: a type may repeat that
    // of record 0 or hold the unusable value 7. Setting the time of key 1 to 0 makes it equal to
    // that of key 0, which is not strictly increasing.
    const std::vector<Case> cases = {
        {"/NextWorldEachLevel", [](GameConfig& c) { c.NextWorldEachLevel = 0; }},
        {"/NextWorldEachLevel", [](GameConfig& c) { c.NextWorldEachLevel = -2; }},
        {"/FirstWorldLevels", [](GameConfig& c) { c.FirstWorldLevels = -1; }},
        {"/BulletSpeed", [](GameConfig& c) { c.BulletSpeed = 0.0f; }},
        {"/BulletTemplateRef", [](GameConfig& c) { c.BulletTemplateRef.Address.clear(); }},
        {"/FlyCurve/Keys/1/Time", [](GameConfig& c) { c.FlyCurve.Keys[1].Time = 0.0f; }},
        {"/FlyCurve/Keys/0/Value", [](GameConfig& c) { c.FlyCurve.Keys[0].Value = NAN; }},
        {"/EnemyConfigs", [](GameConfig& c) { c.EnemyConfigs.clear(); }},
        {"/EnemyConfigs/1/Type", [](GameConfig& c) { c.EnemyConfigs[1].Type = EnemyTypes::Simple; }},
        {"/EnemyConfigs/1/Type", [](GameConfig& c) { c.EnemyConfigs[1].Type = static_cast<EnemyTypes>(7); }},
        {"/EnemyConfigs/0/HP", [](GameConfig& c) { c.EnemyConfigs[0].HP = 0.0f; }},
        {"/EnemyConfigs/0/Speed", [](GameConfig& c) { c.EnemyConfigs[0].Speed = -1.0f; }},
        {"/EnemyConfigs/0/CoinsForKill", [](GameConfig& c) { c.EnemyConfigs[0].CoinsForKill = -3; }},
        {"/TripleShootNumberOfArrows", [](GameConfig& c) { c.TripleShootNumberOfArrows.clear(); }},
        {"/NumberOfRicochet", [](GameConfig& c) { c.NumberOfRicochet.clear(); }},
        {"/ExplosionRange", [](GameConfig& c) { c.ExplosionRange.clear(); }},
        {"/RunningSpeedMultiplier", [](GameConfig& c) { c.RunningSpeedMultiplier.clear(); }},
        {"/ReloadTimeMultiplier", [](GameConfig& c) { c.ReloadTimeMultiplier.clear(); }},
        {"/PlayerDamageMultiplier", [](GameConfig& c) { c.PlayerDamageMultiplier.clear(); }},
        {"/PlayerHPMultiplier", [](GameConfig& c) { c.PlayerHPMultiplier.clear(); }},
        {"/ItemActivateTimeDecreaser", [](GameConfig& c) { c.ItemActivateTimeDecreaser.clear(); }},
        {"/CritChance", [](GameConfig& c) { c.CritChance.clear(); }},
        {"/CritDamageMultiplier", [](GameConfig& c) { c.CritDamageMultiplier.clear(); }},
        {"/HeadshotChance", [](GameConfig& c) { c.HeadshotChance.clear(); }},
        {"/WallClimbTimeMultiplier", [](GameConfig& c) { c.WallClimbTimeMultiplier.clear(); }},
        {"/DamageToLifeMultiplier", [](GameConfig& c) { c.DamageToLifeMultiplier.clear(); }},
        {"/FrostSpeedMultiplier", [](GameConfig& c) { c.FrostSpeedMultiplier.clear(); }},
    };
    for (const Case& c : cases) {
        GameConfig config = ValidConfig();
        c.Break(config);
        Engine::ContentErrors errors;
        config.Check(errors, "configs/game");
        // An ASSERT because Items()[0] is read next. It leaves the whole test, so a wrong count
        // also skips the remaining cases.
        ASSERT_EQ(errors.Count(), 1u) << c.Pointer << "\n" << errors.Format();
        EXPECT_EQ(errors.Items()[0].Pointer, c.Pointer);
        EXPECT_EQ(errors.Items()[0].File, "configs/game");
    }
}

TEST(GameConfigCheckTest, MessagesSayWhatWasFoundUnderTheGivenPointer) {
    GameConfig config = ValidConfig();
    config.NextWorldEachLevel = 0;
    config.CritChance.clear();
    Engine::ContentErrors errors;
    // The third argument is put in front of each reported pointer, for a configuration nested
    // inside a larger document. The earlier calls leave it out and get pointers from the root.
    config.Check(errors, "configs/game", "/objects/0/config");
    ASSERT_EQ(errors.Count(), 2u) << errors.Format();
    // Pins the complete text once, in the form file:pointer: message. The world size is reported
    // ahead of the empty table.
    EXPECT_EQ(errors.Items()[0].Format(),
              "configs/game:/objects/0/config/NextWorldEachLevel: expected a positive number of levels per "
              "world, found 0");
    EXPECT_EQ(errors.Items()[1].Pointer, "/objects/0/config/CritChance");
}

} // namespace
