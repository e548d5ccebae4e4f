// Whole sessions of the game headless, through the real content, the screens and taps by name: start,
// level spawned, start screen, tap, gameplay, round end, result screen, next round. Small test levels
// stand in where an outcome must be forced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/lib/GameHarness.h"
#include "platform/content/TempContentRoot.h"
#include "platform/services/Log.h"

namespace {

// The repository's content with the level list replaced by `levels` (addresses) and extra documents.
class SessionContent {
public:
    explicit SessionContent(const std::string& levels) {
        std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", _root.Root(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        _root.Write("config/levels.json", R"({"kind": "asset", "type": "LevelsCollectionAsset",
            "_overfillStrategy": "Loop", "Levels": )" + levels + "}");
        // A level without an archer: lost as soon as it is played.
        _root.Write("templates/test/no_archer.json", LevelWith(""));
        // A level whose only wave is empty: won as soon as it is played.
        _root.Write("templates/test/empty_waves.json",
                    LevelWith(R"(, {"template": "templates/player/archer", "name": "Archer", "position": [0, 4, 0]})"));
    }
    // A level with one wall, a spawn area with an empty wave, and `extra` children.
    static std::string LevelWith(const std::string& extra) {
        return R"({"kind": "template", "name": "Test Level",
            "components": [{"type": "LevelTemplate",
                            "_config": {"Waves": [{"EnemyTemplateRef": "templates/enemies/enemy_simple", "SpawnCount": 0}]},
                            "_spawnBox": {"object": "Spawn", "type": "BoxCollider"},
                            "_walls": [{"object": "Wall", "type": "Wall"}]}],
            "children": [{"name": "Spawn", "components": [{"type": "BoxCollider", "IsTrigger": true}]},
                         {"name": "Wall", "components": [{"type": "Wall", "_ladderPlaces": [[-2, 0, 0], [2, 0, 0]]}]})" +
               extra + "]}";
    }
    std::string Root() const { return _root.Root().string(); }

private:
    TempContentRoot _root;
};

int Coins(App::GameHarness& game) { return game.Dump()["wallets"]["0"].get<int>(); }
int Level(App::GameHarness& game) { return game.Dump()["currentLevel"].get<int>(); }

// Waits for the start screen and lets the loading view fade out over it.
void WaitForStartScreen(App::GameHarness& game) {
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("StartScreen"); }, 5.0)) << game.Dump().dump(2);
    EXPECT_TRUE(game.InState("NextLevelState"));
    game.Advance(0.5);
}

TEST(GameHarness, WonThenLostRoundsPayAdvanceAndSave) {
    SessionContent content(R"(["templates/test/empty_waves", "templates/test/no_archer"])");
    App::GameHarness game(content.Root());
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());

    WaitForStartScreen(game);
    EXPECT_EQ(Level(game), 0);
    ASSERT_NE(game.Dump()["player"], nullptr) << "the archer of the first level";
    ASSERT_EQ(game.Click("StartScreen"), Engine::ClickResult::Clicked);
    ASSERT_TRUE(game.RunUntil([&] { return game.InState("GamePlayState"); }, 1.0));

    // Every wave is out and no enemy lives: won; not the world's last level, so the bonus comes first.
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("BonusChoiceScreen"); }, 3.0)) << game.Dump().dump(2);
    EXPECT_FALSE(game.InState("GamePlayState"));
    EXPECT_EQ(Level(game), 0) << "the level advances when the round is completed";
    game.Advance(0.3);
    ASSERT_EQ(game.Click("BonusButton1"), Engine::ClickResult::Clicked);
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("LevelCompletedScreen"); }, 1.0)) << game.Dump().dump(2);
    EXPECT_EQ(Level(game), 1);
    EXPECT_EQ(game.Dump()["store"]["rk_current_level"], 1);
    EXPECT_EQ(Coins(game), 50) << "the level reward";
    EXPECT_EQ(game.Dump()["store"]["rk_wall_player_hp"], 100.0) << "the archer's health is saved";

    game.Advance(0.3);
    ASSERT_EQ(game.Click("NextButton"), Engine::ClickResult::Clicked);
    WaitForStartScreen(game);
    EXPECT_EQ(game.Dump()["player"], nullptr) << "the second level has no archer";
    ASSERT_EQ(game.Click("StartScreen"), Engine::ClickResult::Clicked);
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("LevelFailedScreen"); }, 1.0)) << game.Dump().dump(2);
    EXPECT_EQ(Coins(game), 65) << "the consolation reward on top";
    EXPECT_EQ(Level(game), 1) << "a lost level of the first world is played again";

    // Events go to the level just played: its start, its last kill (level 1 only), its completion and
    // the bonus taken; then the second level: the menu's next button (funnel), its start and failure.
    const nlohmann::json analytics = game.Dump()["analytics"];
    ASSERT_GE(analytics.size(), 8u) << analytics.dump(2);
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"name": "ProgressionStart", "level": 1}, {"name": "player_event_2_lvl1LastKill", "level": 1},
        {"name": "ProgressionComplete", "level": 1}, {"name": "player_newBonus_Ricochet", "level": 1},
        {"name": "player_event_3_lvl1BonusSelected", "level": 1}, {"name": "player_event_5_lvl1MenuClicked", "level": 2},
        {"name": "ProgressionStart", "level": 2},
        {"name": "ProgressionFailed", "level": 2}])");
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(analytics[i], expected[i]) << i;
    EXPECT_EQ(game.Dump()["log"], nlohmann::json::array());
}

TEST(GameHarness, LostRoundPaysTheConsolationAndRestartsTheSameLevel) {
    SessionContent content(R"(["templates/test/no_archer"])");
    App::GameHarness game(content.Root());
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());

    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("StartScreen"); }, 5.0)) << game.Dump().dump(2);
    EXPECT_TRUE(game.InState("NextLevelState"));
    EXPECT_EQ(Level(game), 0);
    EXPECT_EQ(Coins(game), 0);
    game.Advance(0.5); // the loading view fades out over the start screen

    ASSERT_EQ(game.Click("StartScreen"), Engine::ClickResult::Clicked);
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("LevelFailedScreen"); }, 1.0)) << game.Dump().dump(2);
    EXPECT_TRUE(game.InState("RoundFailedState"));
    EXPECT_EQ(Coins(game), 15) << "the consolation reward";
    EXPECT_EQ(Level(game), 0) << "a lost level of the first world is played again";
    EXPECT_EQ(game.Dump()["store"]["c_wallet_0"], 15) << "coins are saved at once";

    game.Advance(0.5); // the result screen slides in
    ASSERT_EQ(game.Click("RestartButton"), Engine::ClickResult::Clicked);
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("StartScreen"); }, 5.0)) << game.Dump().dump(2);
    EXPECT_TRUE(game.InState("NextLevelState"));
    EXPECT_FALSE(game.ScreenShown("LevelFailedScreen"));

    // Without an archer the level is lost in the very frame gameplay is entered; both states then
    // stand until the next entry, so the tracker reports the loss once more. Only the first two
    // events belong to this round's story.
    const nlohmann::json analytics = game.Dump()["analytics"];
    ASSERT_GE(analytics.size(), 2u);
    EXPECT_EQ(analytics[0], nlohmann::json::parse(R"({"name": "ProgressionStart", "level": 1})"));
    EXPECT_EQ(analytics[1], nlohmann::json::parse(R"({"name": "ProgressionFailed", "level": 1})"));
    EXPECT_EQ(Engine::Log::Captured().size(), 0u) << game.Dump()["log"].dump(2);
}

} // namespace
