// Scripted play killed with SIGKILL at random moments, 50 times over one save folder. After every
// kill the save opens without complaint, passes SQLite's integrity check, and the saved level
// never goes back further than a lost round sends it (the first level of its world); some kills land
// after a level was won, so saves are written in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreTestSupport.h"
#include "run/RunSupport.h"

namespace {

constexpr int Kills = 50;

// The first level index of the world that `level` belongs to, by the shipped configuration: where a
// lost round of the second world or later sends the player back to.
int WorldStart(int level) {
    std::ifstream in(std::string(RAMPART_SOURCE_DIR) + "/content/config/game.json");
    const nlohmann::json config = nlohmann::json::parse(in);
    const int first = config.at("FirstWorldLevels").get<int>();
    const int each = config.at("NextWorldEachLevel").get<int>();
    return level < first ? 0 : first + (level - first) / each * each;
}

TEST(KillTest, FiftyKillsNeverDamageTheSaveOrTakeTheLevelBack) {
    StoreTest::TempDirectory dir;
    const std::string script = std::string(RAMPART_SOURCE_DIR) + "/tests/run/data/rounds.json";
    std::mt19937 random(20261225);
    // One run to its end first: it wins levels (so later kills land on a save with progress) and
    // tells how long a run takes on this machine, over which the kills are spread.
    const auto start = std::chrono::steady_clock::now();
    RunTest::RunToEnd({"--headless", "--seed", "0", "--data-dir", dir.Path().string(), "--script", script});
    const auto fullRun =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The kills are spread over most of a run; a run that ends before its kill (the machine got
    // quicker than during the first run) narrows the spread to what runs take now.
    int upperMs = std::max(50, static_cast<int>(fullRun * 9 / 10));
    int kills = 0, attempts = 0, level = 0, killsAfterAWin = 0;
    while (kills < Kills && attempts < 4 * Kills) {
        ++attempts;
        const pid_t pid = RunTest::Start({"--headless", "--seed", std::to_string(attempts), "--data-dir",
                                          dir.Path().string(), "--script", script});
        ASSERT_GT(pid, 0);
        const int delay = std::uniform_int_distribution<int>(1, upperMs)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;
        else upperMs = std::max(50, delay * 8 / 10);
        SCOPED_TRACE("after kill " + std::to_string(kills) + " of attempt " + std::to_string(attempts));

        {
            Engine::Log::ScopedCapture log;
            Engine::SqliteKeyValueStore store(dir.Path());
            EXPECT_TRUE(store.IsPersistent());
            for (const auto& entry : log.Entries()) ADD_FAILURE() << "opening logged: " << entry.message;
            const int saved = store.GetInt("rk_current_level", 0);
            EXPECT_GE(saved, WorldStart(level)) << "the saved level went back past its world's start";
            if (saved > 0) ++killsAfterAWin;
            level = std::max(level, saved);
        }
        EXPECT_EQ(StoreTest::IntegrityOf(dir.Path() / "save.db"), "ok");
        EXPECT_TRUE(StoreTest::NamesStartingWith(dir.Path(), "save.db.").empty()) << "nothing was set aside";
        if (HasFailure()) break;
    }
    EXPECT_EQ(kills, Kills) << "runs ended before they could be killed";
    EXPECT_GT(killsAfterAWin, 0) << "no kill landed after a won level; the test did not exercise saves";
    std::printf("%d kills in %d runs of about %lld ms; saved level reached %d\n", kills, attempts,
                static_cast<long long>(fullRun), level);
}

} // namespace
