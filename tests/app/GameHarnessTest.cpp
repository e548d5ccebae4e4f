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
        _root.Write("templates/test/no_archer.json", R"({"kind": "template", "name": "No Archer",
            "components": [{"type": "LevelTemplate", "_config": {"Waves": [{"EnemyTemplateRef": "templates/enemies/simple", "SpawnCount": 0}]},
                            "_spawnBox": {"object": "Spawn", "type": "BoxCollider"}}],
            "children": [{"name": "Spawn", "components": [{"type": "BoxCollider", "IsTrigger": true}]}]})");
    }
    std::string Root() const { return _root.Root().string(); }

private:
    TempContentRoot _root;
};

int Coins(App::GameHarness& game) { return game.Dump()["wallets"]["0"].get<int>(); }
int Level(App::GameHarness& game) { return game.Dump()["currentLevel"].get<int>(); }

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
