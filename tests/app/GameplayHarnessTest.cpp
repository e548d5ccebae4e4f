// The core loop played for real through the shipped content: a scripted thumb plays the first level
// (enemies come in waves, arrows kill them, coins are paid, the round is won), and an archer that
// never moves loses a level of heavily armoured climbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/lib/GameHarness.h"
#include "platform/content/TempContentRoot.h"
#include "platform/services/Log.h"

namespace {

// Keys into the dump's counts, which must match exactly: CountOf turns a misspelt one into 0
// rather than an error.
constexpr const char* EnemyType = "Modules::RP::Enemy::Components::Enemy";
constexpr const char* ClimbingType = "Modules::RP::InteractionObject::Components::Climbing";
constexpr const char* BulletType = "Modules::RP::Shooting::Components::Bullet";

int CountOf(const nlohmann::json& dump, const char* type) {
    const auto& counts = dump["counts"];
    return counts.contains(type) ? counts[type].get<int>() : 0;
}

TEST(Gameplay, AScriptedThumbWinsTheFirstLevel) {
    App::GameHarness game;
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.PlayScript(std::string(RAMPART_SOURCE_DIR) + "/scripts/play/level1.json"));

    // Peaks over the whole run. They are needed because the field is empty again at the end, when
    // a final count of 0 would look the same as enemies that never came.
    int mostEnemies = 0, mostArrows = 0;
    const bool won = game.RunUntil(
        [&] {
            const nlohmann::json dump = game.Dump();
            mostEnemies = std::max(mostEnemies, CountOf(dump, EnemyType));
            mostArrows = std::max(mostArrows, CountOf(dump, BulletType));
            for (const auto& screen : dump["screens"])
                if (screen["name"] == "BonusChoiceScreen" && screen["active"] == true) return true;
            return false;
        },
        90.0);
    const nlohmann::json dump = game.Dump();
    ASSERT_TRUE(won) << dump.dump(2);
    EXPECT_GE(mostEnemies, 2) << "the waves brought enemies";
    EXPECT_GE(mostArrows, 1) << "the archer shot";
    EXPECT_EQ(CountOf(dump, EnemyType), 0);
    // 3 x 3 + 12 x 5 = 69. The level reward is not in it, as the bonus has not been chosen yet and
    // the round is not completed.
    EXPECT_EQ(dump["wallets"]["0"], 69)
        << "three standing tutorial enemies at three coins, then twelve enemies of the waves at five";
    ASSERT_NE(dump["player"], nullptr);
    EXPECT_GT(dump["player"]["CurrentHP"].get<float>(), 0.0f);
    EXPECT_EQ(dump["log"], nlohmann::json::array());
}

TEST(Gameplay, AnArcherThatNeverMovesLosesToClimbers) {
    TempContentRoot root;
    std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", root.Root(),
                          std::filesystem::copy_options::recursive);
    // The first level, with one wave of the toughest armoured enemies instead of its own.
    std::string level;
    {
        // The block closes the file before the same path is written again below.
        std::ifstream in(root.Root() / "templates/levels/level_1.json");
        level.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t from = level.find("\"Waves\"");
    // Finds the first closing bracket after the wave whose NextWaveWaitTime is 0, so that wave has
    // to be the last of the list for the cut to end at the list's own bracket.
    const std::size_t to = level.find(']', level.find("\"NextWaveWaitTime\": 0", from));
    // Both positions must be found before the replace, which throws if its start lies past the end
    // of the text.
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // The + 1 takes in the closing bracket, because the new list brings its own: with from at 10
    // and to at 50, the 41 characters 10 to 50 go.
    level.replace(from, to - from + 1,
                  R"("Waves": [{"EnemyTemplateRef": "templates/enemies/enemy_armor3", "SpawnCount": 12}])");
    root.Write("templates/levels/level_1.json", level);

    App::GameHarness game(root.Root().string());
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());
    game.GetRuntime().GetStore().SetInt("rk_rp_tutorial_level1", 1); // tutorial played: only the waves
    ASSERT_TRUE(game.TapIntoPlay());

    // Kept as a peak because climbing is a passing state that may be over when the level is lost.
    int mostClimbing = 0;
    const bool lost = game.RunUntil(
        [&] {
            const nlohmann::json dump = game.Dump();
            mostClimbing = std::max(mostClimbing, CountOf(dump, ClimbingType));
            for (const auto& screen : dump["screens"])
                if (screen["name"] == "LevelFailedScreen" && screen["active"] == true) return true;
            return false;
        },
        180.0);
    const nlohmann::json dump = game.Dump();
    ASSERT_TRUE(lost) << dump.dump(2);
    EXPECT_GE(mostClimbing, 1) << "enemies climbed to the archer";
    EXPECT_EQ(dump["player"], nullptr) << "the archer died";
    // The number of kills is left open: two kills and the loss make 2 x 20 + 15 = 55, and 55 % 20
    // = 15, while a missing loss payment would leave 0.
    EXPECT_EQ(dump["wallets"]["0"].get<int>() % 20, 15) << "kills pay twenty each, the loss fifteen";
    EXPECT_EQ(dump["log"], nlohmann::json::array());
}

} // namespace
