/*
 * Checks how a list of scene names is turned into the scene for a level number: first in list
 * order, then in shuffled cycles over the part that starts at the shuffle start index. The helper
 * below fills a config and runs Init, and the tests then query it by level number. The shuffle
 * keeps its state in the fixture's key-value store and draws from the shared random generator, so
 * tests that need a fresh or a restarted game reset or swap those two. The last tests cover the
 * text form of the list, the empty list and the content check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "levels/AdditiveSceneModeSpawnConfig.h"
#include "levels/LevelsCollection.h"
#include "levels/LevelsFixture.h"

namespace {

using Modules::LevelSpawner::LevelsCollection;
using Modules::LevelSpawner::OverfillStrategy;
using Modules::LevelSpawner::AdditiveSceneMode::AdditiveSceneModeSpawnConfig;

class AdditiveSceneModeSpawnConfigTest : public RampartTest::LevelsFixture {};

AdditiveSceneModeSpawnConfig Scenes(std::vector<std::string> names, int start) {
    AdditiveSceneModeSpawnConfig config;
    config.SceneNames = std::move(names);
    // Set before Init, which corrects a start that leaves nothing to repeat.
    config._shuffleStartId = start;
    config.Init();
    return config;
}

TEST_F(AdditiveSceneModeSpawnConfigTest, InOrderThenTheShuffledTail) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        Engine::Random::InitState(seed);
        // Drops the order stored by the previous seed, so that each seed really shuffles anew.
        store.DeleteAll();
        AdditiveSceneModeSpawnConfig config = Scenes({"Intro", "A", "B", "C"}, 1);
        for (int id = 0; id < 4; ++id) EXPECT_EQ(config.GetCurrentSceneIndex(id), config.SceneNames[id]);
        std::string previousLast;
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::vector<std::string> order;
            // Levels 4 to 12 form three cycles of three. "Intro" lies before the start index, so
            // it must not come back.
            for (int k = 0; k < 3; ++k) order.push_back(config.GetCurrentSceneIndex(4 + 3 * cycle + k));
            std::vector<std::string> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, (std::vector<std::string>{"A", "B", "C"})) << "seed " << seed;
            if (cycle > 0) {
                // Two neighbouring cycles may not meet on the same scene, or the player would get
                // it twice in a row.
                EXPECT_NE(order.front(), previousLast) << "seed " << seed;
            }
            previousLast = order.back();
        }
    }
}

// Scenes and levels shuffle side by side in one store. Both objects are gone before the reload, so
// only the stored values can carry the order over.
TEST_F(AdditiveSceneModeSpawnConfigTest, KeepsItsOwnStoredOrderAcrossAReload) {
    std::string before;
    {
        AdditiveSceneModeSpawnConfig scenes = Scenes({"S0", "S1", "S2", "S3"}, 0);
        LevelsCollection levels;
        levels._overfillStrategy = OverfillStrategy::Shuffled;
        levels.Levels = {"levels/a", "levels/b", "levels/c"};
        levels.Init();
        levels.Get(7);
        before = scenes.GetWithShuffle(6);
    }
    // Each collection writes under its own key, so the levels' 7 does not overwrite the scenes' 6.
    // Sharing one key would mix up the two orders.
    EXPECT_EQ(store.GetInt("M_RK_SHUFFLE_last_id_value_levels_collection_s", -1), 6);
    EXPECT_EQ(store.GetInt("M_RK_SHUFFLE_last_id_value_levels_collection_a", -1), 7);

    Engine::MemoryKeyValueStore reloaded;
    CopyStore(store, reloaded);
    Engine::SetPrefs(&reloaded);
    // A different seed makes sure that an equal result comes from the store and not from the same
    // random sequence.
    Engine::Random::InitState(4242);
    AdditiveSceneModeSpawnConfig scenes = Scenes({"S0", "S1", "S2", "S3"}, 0);
    EXPECT_EQ(scenes.GetWithShuffle(6), before);
    // The prefs pointer must go back to the fixture's store before the local one is destroyed.
    Engine::SetPrefs(&store);
}

TEST_F(AdditiveSceneModeSpawnConfigTest, StartPastTheEndRepeatsEveryScene) {
    AdditiveSceneModeSpawnConfig config = Scenes({"A", "B"}, 2);
    EXPECT_EQ(config._shuffleStartId, 0);
    // Levels 2 and 3 are one full cycle of the two scenes, so the set has both names only if
    // neither repeats.
    std::set<std::string> seen = {config.GetWithShuffle(2), config.GetWithShuffle(3)};
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B"}));
}

// Writing ends every name with a semicolon. Reading trims blanks around names, keeps those inside
// and skips empty parts; text that yields no name leaves the list as it was, which the "Old" entry
// makes visible.
TEST_F(AdditiveSceneModeSpawnConfigTest, ConfigStringRoundTrip) {
    AdditiveSceneModeSpawnConfig config;
    config.SceneNames = {"A", "B"};
    EXPECT_EQ(config.ToConfigString(), "A;B;");
    config.SceneNames.clear();
    EXPECT_EQ(config.ToConfigString(), "");

    struct Case {
        std::string Text;
        std::vector<std::string> Names;
    };
    const std::vector<Case> cases = {
        {"A;B;", {"A", "B"}}, {"  Level 1 ;\tLevel 2\n;;", {"Level 1", "Level 2"}},
        {"Solo", {"Solo"}},   {";;X", {"X"}},
        {" ; ;  ", {"Old"}}, // only separators and blanks: unchanged
        {"", {"Old"}},
    };
    for (const Case& c : cases) {
        config.SceneNames = {"Old"};
        config.ApplyConfigFromString(c.Text);
        EXPECT_EQ(config.SceneNames, c.Names) << '"' << c.Text << '"';
    }
}

TEST_F(AdditiveSceneModeSpawnConfigTest, EmptyListGivesNoSceneAndLogsOnce) {
    AdditiveSceneModeSpawnConfig config = Scenes({}, 1);
    EXPECT_EQ(config.GetCurrentSceneIndex(0), "");
    EXPECT_EQ(config.GetCurrentSceneIndex(5), "");
    // Two queries, one message: the config remembers that it has already reported the empty list.
    EXPECT_EQ(log.Count("AdditiveSceneModeSpawnConfig: the level list is empty"), 1);
}

TEST_F(AdditiveSceneModeSpawnConfigTest, CheckReportsUnusableLists) {
    struct Case {
        std::vector<std::string> Names;
        int Start;
        std::vector<std::string> Pointers;
    };
    const std::vector<Case> cases = {
        {{"Level 1", "Level 2"}, 0, {}}, // scene names are not addresses: blanks are fine
        {{}, 0, {"/SceneNames"}},
        {{"A", ""}, 0, {"/SceneNames/1"}},
        {{"A"}, -3, {"/_shuffleStartId"}},
    };
    for (const Case& c : cases) {
        AdditiveSceneModeSpawnConfig config;
        config.SceneNames = c.Names;
        config._shuffleStartId = c.Start;
        Engine::ContentErrors errors;
        // Init is not called, so Check sees the start index as written. Errors are compared by
        // JSON pointer, with entries counted from 0: the empty second name is /SceneNames/1.
        config.Check(errors, "configs/scenes");
        std::vector<std::string> pointers;
        for (const Engine::ContentError& e : errors.Items()) pointers.push_back(e.Pointer);
        EXPECT_EQ(pointers, c.Pointers) << errors.Format();
    }
}

} // namespace
