/*
 * Pins down how a SpawnConfig hands out its waves, counts enemies and checks its own content.
 * Waves are told apart by template address, so the tests build them with Wave() and read them back
 * with Address(). GetCurrentWave moves a cursor kept inside the config, so the number and order of
 * calls matter. The bool given to the wave and count calls says whether the level is in a later
 * world, where AdditionalWaves follow Waves. ProgressionInfo::CurrentLevel is global state, so the
 * test that changes it puts the old value back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/config/GameConfig.h"
#include "data/config/SpawnConfig.h"
#include "data/progress/ProgressionInfo.h"
#include "platform/services/Log.h"

namespace {

using Modules::PlayerLevel::ProgressionInfo;
using Modules::RP::Data::EnemyConfig;
using Modules::RP::Data::EnemyTypes;
using Modules::RP::Data::GameConfig;
using Modules::RP::Data::SpawnConfig;
using Modules::RP::Data::SpawnWave;

// A wave told apart by its template address.
SpawnWave Wave(const std::string& address, int count, std::optional<EnemyTypes> type = EnemyTypes::Simple) {
    SpawnWave wave;
    wave.EnemyTemplateRef.Address.Address = address;
    // nullopt stands for a template whose enemy type is not known. Such a wave still counts among
    // all enemies, but not among the ladder carriers, and CheckHasEnemyConfigs passes over it.
    wave.EnemyTemplateRef.DeclaredType = type;
    wave.SpawnCount = count;
    // The wait must be one that Check accepts, since the "valid" case expects no errors from waves
    // built here; a negative wait would be reported.
    wave.NextWaveWaitTime = 1.0f;
    return wave;
}

std::string Address(const SpawnWave& wave) {
    return wave.EnemyTemplateRef.Address.Address;
}

TEST(SpawnConfigTest, CursorHandsOutWavesThenRepeatsTheLast) {
    SpawnConfig spawn;
    spawn.Waves = {Wave("w0", 1), Wave("w1", 1), Wave("w2", 1)};
    struct Step {
        std::string Handed;
        bool LastAfter;
        int CursorAfter;
    };
    // Three waves move the cursor to 1, 2 and 3. Further calls keep returning w2 and leave the
    // cursor at 3, so it never runs past the number of waves.
    const Step steps[] = {
        {"w0", false, 1}, {"w1", false, 2}, {"w2", true, 3}, {"w2", true, 3}, {"w2", true, 3}};
    // Nothing has been handed out yet, so all three waves are still to come.
    EXPECT_FALSE(spawn.IsLastWave(false));
    for (const Step& step : steps) {
        // This call has to come first: it moves the cursor, and the two checks below read the
        // state it leaves behind.
        EXPECT_EQ(Address(spawn.GetCurrentWave(false)), step.Handed);
        EXPECT_EQ(spawn.IsLastWave(false), step.LastAfter) << step.Handed;
        EXPECT_EQ(spawn.HandedOutWaves(), step.CursorAfter);
    }
}

TEST(SpawnConfigTest, AdditionalWavesFollowOnlyInLaterWorlds) {
    const SpawnConfig authored = [] {
        SpawnConfig s;
        s.Waves = {Wave("w0", 1), Wave("w1", 1)};
        s.AdditionalWaves = {Wave("extra", 1)};
        return s;
    }();
    struct Case {
        bool NextWorld;
        int Count;
        std::vector<std::string> Handed;
    };
    // Four calls are made in both cases. Two waves leave two repeats of w1, while the extra wave
    // makes three and leaves one repeat of "extra".
    const Case cases[] = {
        {false, 2, {"w0", "w1", "w1", "w1"}},
        {true, 3, {"w0", "w1", "extra", "extra"}},
    };
    for (const Case& c : cases) {
        // The authored config has never handed out a wave, so a copy starts at the first one.
        // Sharing one config would carry the cursor of the first case into the second.
        SpawnConfig spawn = authored;
        // Asking for the count must not move the cursor, or the first wave handed out below would
        // not be w0.
        EXPECT_EQ(spawn.NumberOfWaves(c.NextWorld), c.Count);
        std::vector<std::string> handed;
        for (std::size_t i = 0; i < c.Handed.size(); ++i)
            handed.push_back(Address(spawn.GetCurrentWave(c.NextWorld)));
        EXPECT_EQ(handed, c.Handed) << c.NextWorld;
        EXPECT_TRUE(spawn.IsLastWave(c.NextWorld));
    }
}

TEST(SpawnConfigTest, CursorPastTheNormalWavesInAnEarlyWorldIsClamped) {
    // A level first played as a later world (cursor past Waves) then read as an early one.
    SpawnConfig spawn;
    spawn.Waves = {Wave("w0", 1)};
    spawn.AdditionalWaves = {Wave("a0", 1), Wave("a1", 1)};
    // Three later-world calls use up w0, a0 and a1, which leaves the cursor at 3 while an early
    // world has just one wave.
    spawn.GetCurrentWave(true);
    spawn.GetCurrentWave(true);
    spawn.GetCurrentWave(true);
    // An unclamped cursor would index past the end of Waves here; the last normal wave is handed
    // out instead.
    EXPECT_EQ(Address(spawn.GetCurrentWave(false)), "w0");
    EXPECT_TRUE(spawn.IsLastWave(false));
}

TEST(SpawnConfigTest, CountsAllEnemiesOrOnlyLadderCarriers) {
    SpawnConfig spawn;
    spawn.Waves = {Wave("a", 3, EnemyTypes::Simple), Wave("b", 2, EnemyTypes::Ladder),
                   Wave("c", 4, EnemyTypes::Armor1), Wave("d", 1, EnemyTypes::Ladder),
                   Wave("unresolved", 6, std::nullopt)};
    spawn.AdditionalWaves = {Wave("e", 5, EnemyTypes::Ladder), Wave("f", 2, EnemyTypes::Runner)};
    struct Case {
        bool NextWorld;
        int All, Ladder;
    };
    // Waves hold 3 + 2 + 4 + 1 + 6 = 16 enemies, of which 2 + 1 = 3 carry ladders. A later world
    // adds 5 + 2 enemies, giving 23 in all, and 5 ladder carriers, giving 8.
    for (const Case& c : {Case{false, 16, 3}, Case{true, 23, 8}}) {
        EXPECT_EQ(spawn.GetNumberOfEnemies(c.NextWorld), c.All) << c.NextWorld;
        EXPECT_EQ(spawn.GetNumberOfLadderEnemies(c.NextWorld), c.Ladder) << c.NextWorld;
    }
    // The static form counts just the list it is given. With true it takes ladder waves alone, so
    // the 2 runners of "f" are left out and 5 remain.
    EXPECT_EQ(SpawnConfig::CountNumberOfEnemies(spawn.AdditionalWaves, true), 5);
    EXPECT_EQ(SpawnConfig::CountNumberOfEnemies({}, false), 0);
}

TEST(SpawnConfigTest, IsNextWorldFromTheThirdWorldOn) {
    // With these sizes levels 0 to 4 form the first world and 5 to 14 the second, so the third
    // starts at 5 + 10 = 15. The cases sit on both sides of each border.
    GameConfig config;
    config.FirstWorldLevels = 5;
    config.NextWorldEachLevel = 10;
    const int saved = ProgressionInfo::CurrentLevel;
    struct Case {
        int Level;
        bool Next;
    };
    for (const Case& c :
         {Case{0, false}, Case{4, false}, Case{5, false}, Case{14, false}, Case{15, true}, Case{40, true}}) {
        ProgressionInfo::CurrentLevel = c.Level;
        EXPECT_EQ(SpawnConfig::IsNextWorld(config), c.Next) << c.Level;
    }
    // EXPECT_EQ does not leave the test when it fails, so this line is reached even then. An
    // ASSERT in the loop would skip it and leak the level into later tests.
    ProgressionInfo::CurrentLevel = saved;
}

TEST(SpawnConfigTest, LevelWithoutWavesSpawnsNothingAndLogsOnce) {
    Engine::Log::ScopedCapture log;
    SpawnConfig spawn;
    for (bool next : {false, true}) {
        EXPECT_EQ(spawn.NumberOfWaves(next), 0);
        // With no waves the last one counts as reached before anything is handed out, so code
        // waiting for the last wave does not wait forever.
        EXPECT_TRUE(spawn.IsLastWave(next));
        // An empty config still yields a wave that can be read, one with count 0 and no address,
        // so the caller needs no separate case for it.
        const SpawnWave& wave = spawn.GetCurrentWave(next);
        EXPECT_EQ(wave.SpawnCount, 0);
        EXPECT_TRUE(Address(wave).empty());
    }
    // GetCurrentWave ran twice on the empty config, once for each world kind, yet the message may
    // appear just once.
    EXPECT_EQ(log.Count("the level has no waves"), 1);

    // Only additional waves: an early world still has none.
    spawn.AdditionalWaves = {Wave("a0", 2)};
    // The early-world call gets the empty wave again. The later-world call gets a0, since with no
    // normal waves the additional ones come first.
    EXPECT_EQ(spawn.GetCurrentWave(false).SpawnCount, 0);
    EXPECT_EQ(Address(spawn.GetCurrentWave(true)), "a0");
}

TEST(SpawnConfigCheckTest, ReportsEveryUnusableValue) {
    struct Case {
        std::string Name;
        // Spoils one value of a config that is otherwise valid, so each reported pointer can be
        // traced to that change.
        std::function<void(SpawnConfig&)> Break;
        std::vector<std::string> Pointers;
    };
    // Clearing Waves is an error even while AdditionalWaves remain, because an early world would
    // have nothing to spawn. Clearing both still gives a single error, at Waves.
    const std::vector<Case> cases = {
        {"valid", [](SpawnConfig&) {}, {}},
        {"no waves", [](SpawnConfig& s) { s.Waves.clear(); }, {"/spawn/Waves"}},
        {"no waves at all",
         [](SpawnConfig& s) {
             s.Waves.clear();
             s.AdditionalWaves.clear();
         },
         {"/spawn/Waves"}},
        {"negative count", [](SpawnConfig& s) { s.Waves[1].SpawnCount = -1; }, {"/spawn/Waves/1/SpawnCount"}},
        {"no template",
         [](SpawnConfig& s) { s.AdditionalWaves[0].EnemyTemplateRef.Address.Address.clear(); },
         {"/spawn/AdditionalWaves/0/EnemyTemplateRef"}},
        {"negative wait",
         [](SpawnConfig& s) { s.Waves[0].NextWaveWaitTime = -0.5f; },
         {"/spawn/Waves/0/NextWaveWaitTime"}},
    };
    for (const Case& c : cases) {
        SpawnConfig spawn;
        spawn.Waves = {Wave("w0", 2), Wave("w1", 3)};
        spawn.AdditionalWaves = {Wave("a0", 1)};
        c.Break(spawn);
        Engine::ContentErrors errors;
        // The last argument is put in front of each pointer, so an error leads to the exact place
        // in the content, with list positions counted from 0.
        spawn.Check(errors, "templates/level_3", "/spawn");
        std::vector<std::string> pointers;
        for (const Engine::ContentError& e : errors.Items()) pointers.push_back(e.Pointer);
        // Comparing whole lists also catches surplus errors, which a search for the expected
        // pointer would miss.
        EXPECT_EQ(pointers, c.Pointers) << c.Name << "\n" << errors.Format();
    }
}

TEST(SpawnConfigCheckTest, ReportsEnemyTypesWithoutARecord) {
    GameConfig config;
    EnemyConfig simple;
    simple.Type = EnemyTypes::Simple;
    // Simple is the one type with a record, so w1 (Runner) and a0 (Ladder) are reported, while w0
    // and the untyped w2 are not.
    config.EnemyConfigs = {simple};
    SpawnConfig spawn;
    spawn.Waves = {Wave("w0", 2, EnemyTypes::Simple), Wave("w1", 2, EnemyTypes::Runner),
                   Wave("w2", 2, std::nullopt)};
    spawn.AdditionalWaves = {Wave("a0", 1, EnemyTypes::Ladder)};
    Engine::ContentErrors errors;
    spawn.CheckHasEnemyConfigs(config, errors, "templates/level_3", "");
    // An ASSERT is needed because the lines below index both items and would read past the end of
    // a shorter list.
    ASSERT_EQ(errors.Count(), 2u) << errors.Format();
    EXPECT_EQ(errors.Items()[0].Pointer, "/Waves/1/EnemyTemplateRef");
    EXPECT_NE(errors.Items()[0].Message.find("'Runner'"), std::string::npos);
    // Errors from Waves come before those from AdditionalWaves, and the index starts again at 0
    // for the second list.
    EXPECT_EQ(errors.Items()[1].Pointer, "/AdditionalWaves/0/EnemyTemplateRef");
}

} // namespace
