// The upgrade shop played through the whole game: coins earned by won rounds buy each upgrade on the
// start screen, each shows its effect (the archer's health bar, the damage of an arrow, the coins of
// the next win), and the bought counts survive a restart of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/Bot.h"
#include "app/lib/GameHarness.h"
#include "core/ecs/EcsStartup.h"
#include "data/progress/PlayerDataSerializer.h"
#include "game/enemy/Components.h"
#include "platform/content/TempContentRoot.h"
#include "platform/ecs/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace UpgradeShopSession {

int Coins(App::GameHarness& game) { return game.Dump()["wallets"]["0"].get<int>(); }
// The stored counts (health, damage, coins), read from the running game's store.
std::vector<int32_t> Bought() { return Modules::RP::Data::PlayerDataSerializer::GetBoughtUpgrades(); }

// The shipped content where every level is the last of its world and has no enemies: each round is
// won as soon as it is played and goes straight to the level-completed screen.
class QuickWins {
public:
    // `oneWorld`: the levels make one long world (the barrel shop every fourth level), not one world each.
    explicit QuickWins(bool oneWorld = false) {
        std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", _root.Root(),
                              std::filesystem::copy_options::recursive);
        const auto configPath = _root.Root() / "config/game.json";
        nlohmann::json config = nlohmann::json::parse(std::ifstream(configPath));
        config["FirstWorldLevels"] = oneWorld ? 40 : 1;
        config["NextWorldEachLevel"] = oneWorld ? 40 : 1;
        _root.Write("config/game.json", config.dump(2));
        _root.Write("config/levels.json", R"({"kind": "asset", "type": "LevelsCollectionAsset",
            "_overfillStrategy": "Loop", "Levels": ["templates/test/empty_waves"]})");
        _root.Write("templates/test/empty_waves.json", R"({"kind": "template", "name": "Test Level",
            "components": [{"type": "LevelTemplate",
                            "_config": {"Waves": [{"EnemyTemplateRef": "templates/enemies/enemy_simple", "SpawnCount": 0}]},
                            "_spawnBox": {"object": "Spawn", "type": "BoxCollider"},
                            "_walls": [{"object": "Wall", "type": "Wall"}]}],
            "children": [{"name": "Spawn", "components": [{"type": "BoxCollider", "IsTrigger": true}]},
                         {"name": "Wall", "components": [{"type": "Wall", "_ladderPlaces": [[-2, 0, 0], [2, 0, 0]]}]},
                         {"template": "templates/player/archer", "name": "Archer", "position": [0, 4, 0]}]})");
        std::filesystem::create_directories(DataDir());
    }
    std::string Content() const { return _root.Root().string(); }
    std::filesystem::path DataDir() const { return _root.Root().parent_path() / "data"; }

private:
    TempContentRoot _root;
};

void WaitForStartScreen(App::GameHarness& game) {
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("StartScreen"); }, 5.0)) << game.Dump().dump(2);
    game.Advance(0.5); // the loading view fades and the screen slides in
}

// Plays one round from the start screen: won at once, paid, and back on the start screen.
void WinARound(App::GameHarness& game) {
    ASSERT_EQ(game.Click("StartScreen"), Engine::ClickResult::Clicked);
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("LevelCompletedScreen"); }, 2.0)) << game.Dump().dump(2);
    game.Advance(0.5);
    ASSERT_EQ(game.Click("NextButton"), Engine::ClickResult::Clicked);
    WaitForStartScreen(game);
}

float MaxHP(App::GameHarness& game) { return game.Dump()["player"]["MaxHP"].get<float>(); }

TEST(UpgradeShopSession, CoinsOfWonRoundsBuyEachUpgradeWhichActsAndIsKeptAcrossARestart) {
    QuickWins content;
    Engine::Log::ScopedCapture log;
    {
        App::GameHarness game(content.Content(), 1, content.DataDir());
        ASSERT_TRUE(game.Boot());
        WaitForStartScreen(game);
        EXPECT_EQ(Coins(game), 0);
        const float baseHP = MaxHP(game);
        ASSERT_FLOAT_EQ(baseHP, 100.0f) << "the shipped health";

        ASSERT_EQ(game.Click("Health"), Engine::ClickResult::Clicked);
        game.Advance(0.1);
        EXPECT_EQ(Coins(game), 0) << "150 coins needed: nothing bought";
        EXPECT_EQ(MaxHP(game), baseHP);

        ASSERT_EQ(game.Click("Damage"), Engine::ClickResult::Clicked);
        game.Advance(0.1);
        EXPECT_EQ(Bought(), (std::vector<int32_t>{0, 1, 0})) << "the first damage upgrade is free";

        for (int round = 0; round < 3; ++round) WinARound(game);
        ASSERT_EQ(Coins(game), 150) << "three wins of 50 coins";
        ASSERT_EQ(game.Click("Health"), Engine::ClickResult::Clicked);
        game.Advance(0.1);
        EXPECT_EQ(Coins(game), 0);
        EXPECT_FLOAT_EQ(MaxHP(game), baseHP * 1.1f) << "the health bar's maximum grows at once";

        for (int round = 0; round < 3; ++round) WinARound(game);
        ASSERT_EQ(game.Click("Coins"), Engine::ClickResult::Clicked);
        game.Advance(0.1);
        EXPECT_EQ(Coins(game), 0);
        WinARound(game);
        EXPECT_EQ(Coins(game), 55) << "the next win pays 10% more";
        EXPECT_EQ(Bought(), (std::vector<int32_t>{1, 1, 1}));
    }
    {
        App::GameHarness game(content.Content(), 1, content.DataDir());
        ASSERT_TRUE(game.Boot());
        WaitForStartScreen(game);
        EXPECT_EQ(Coins(game), 55);
        EXPECT_EQ(Bought(), (std::vector<int32_t>{1, 1, 1})) << "read back from the save file";
        EXPECT_FLOAT_EQ(MaxHP(game), 110.0f) << "the health upgrade is restored at start-up";
        WinARound(game);
        EXPECT_EQ(Coins(game), 110) << "the coins upgrade still pays after the restart";
        EXPECT_FLOAT_EQ(MaxHP(game), 110.0f) << "and kept for the next level";
    }
    for (const auto& entry : log.Entries()) ADD_FAILURE() << entry.message;
}

// The bot through a long world of rounds won at once: "Next wave" skips the start screen, so the bot
// goes by it ("Next level") only when its purse pays an upgrade and keeps a barrel's price, and never
// before a level that the barrel shop comes before.
TEST(UpgradeShopSession, TheBotSpendsItsCoinsOnUpgradesAsTheyComeAndStillMeetsTheBarrelShop) {
    QuickWins content(true);
    Engine::Log::ScopedCapture log;
    App::GameHarness game(content.Content(), 1, content.DataDir());
    ASSERT_TRUE(game.Boot());
    App::Bot bot(game.GetRuntime());
    bot.Attach();
    struct Visit {
        int Level = 0;     // 1-based, the level the screen leads into
        int Bought = 0;    // upgrades bought before the screen showed
        int BoughtAfter = 0;
    };
    std::vector<Visit> startScreens;
    std::vector<int> barrelShops;
    bool wasStart = false, wasShop = false;
    const auto level = [&] { return game.Dump()["currentLevel"].get<int>() + 1; };
    const auto bought = [] {
        const std::vector<int32_t> counts = Bought();
        return counts.size() == 3 ? counts[0] + counts[1] + counts[2] : 0;
    };
    ASSERT_TRUE(game.RunUntil(
        [&] {
            const bool start = game.ScreenShown("StartScreen"), shop = game.ScreenShown("BarrelShopScreen");
            if (start && !wasStart) startScreens.push_back({level(), bought(), 0});
            if (!start && wasStart) startScreens.back().BoughtAfter = bought();
            if (shop && !wasShop) barrelShops.push_back(level());
            wasStart = start;
            wasShop = shop;
            return level() > 12;
        },
        400.0))
        << game.Dump().dump(2);
    bot.Detach();

    ASSERT_FALSE(startScreens.empty());
    EXPECT_EQ(startScreens.front().Level, 1);
    for (std::size_t i = 1; i < startScreens.size(); ++i) {
        EXPECT_GT(startScreens[i].BoughtAfter, startScreens[i].Bought)
            << "a visit without a purchase, before level " << startScreens[i].Level;
        EXPECT_NE(startScreens[i].Level % 4, 0) << "the start screen instead of the barrel shop";
    }
    // Rounds pay 50 coins; upgrades cost 150 times the number bought (+1 for health and coins), the
    // first damage upgrade is free, and the bot keeps 100 for a barrel: 600 coins earned in 12 rounds.
    EXPECT_GE(bought(), 3) << "coins earned in the world are spent in it";
    EXPECT_LT(Coins(game), 400) << "coins pile up";
    EXPECT_EQ(barrelShops, (std::vector<int>{4, 8, 12})) << "the barrel shop before every fourth level";
    for (const auto& entry : log.Entries()) ADD_FAILURE() << entry.message;
}

// The enemies of the level and their health, read from the game's world.
std::map<int, float> EnemyHealth(App::GameHarness& game) {
    std::map<int, float> health;
    auto* startup = game.GetRuntime().GetScenes().FindObjectOfType<Modules::Root::ECS::EcsStartup>();
    Ecs::World* world = startup ? startup->GetWorld() : nullptr;
    if (!world) return health;
    for (int e : world->Filter<Ecs::Inc<Modules::RP::Enemy::Components::Enemy>>())
        health[e] = world->Get<Modules::RP::Enemy::Components::Enemy>(e).CurrentHP;
    return health;
}

TEST(UpgradeShopSession, ABoughtDamageUpgradeMakesEveryArrowHitHarder) {
    App::GameHarness game;
    ASSERT_TRUE(game.Boot());
    WaitForStartScreen(game);
    ASSERT_EQ(game.Click("Damage"), Engine::ClickResult::Clicked); // free
    ASSERT_TRUE(game.TapIntoPlay());
    std::map<int, float> before = EnemyHealth(game);
    float dealt = 0.0f;
    const bool hit = game.RunUntil(
        [&] {
            const std::map<int, float> now = EnemyHealth(game);
            for (const auto& [enemy, hp] : now) {
                auto was = before.find(enemy);
                if (was != before.end() && hp < was->second) {
                    dealt = was->second - hp;
                    return true;
                }
            }
            before = now;
            return false;
        },
        30.0);
    ASSERT_TRUE(hit) << "an arrow hit an enemy";
    EXPECT_FLOAT_EQ(dealt, 25.0f * 1.1f) << "the shipped 25 per arrow, 10% more for one damage upgrade";
}

} // namespace UpgradeShopSession
