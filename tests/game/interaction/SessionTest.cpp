// Ladders, barrels and the barrel shop played through the shipped content, headless: a scripted thumb
// knocks over a climbed ladder, a bought barrel rolls through enemies, and the shop appears on its
// levels when a level goes on without the start screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "app/lib/GameHarness.h"
#include "app/lib/StateDump.h"
#include "game/enemy/Components.h"
#include "game/enemy/SpawnEnemyProcessing.h"
#include "game/interaction/BuyBarrelButton.h"
#include "game/level/InteractionComponents.h"
#include "game/player/Components.h"
#include "game/tutorial/Components.h"
#include "platform/content/TempContentRoot.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "view/SceneView.h"

namespace {

using Modules::RP::Enemy::Components::Enemy;
using Modules::RP::InteractionObject::Components::Barrel;
using Modules::RP::InteractionObject::Components::Climbing;
using Modules::RP::InteractionObject::Components::Ladder;
using Modules::ViewHub::SceneView;

std::vector<std::string> EventNames(const nlohmann::json& dump) {
    std::vector<std::string> names;
    for (const auto& event : dump["analytics"]) names.push_back(event["name"]);
    return names;
}
bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LadderSession, TheArcherKnocksOverAClimbedLadderOnLevelTwo) {
    App::GameHarness game({}, 1, 1);
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.PlayScript(std::string(RAMPART_SOURCE_DIR) + "/scripts/play/ladder.json"));
    game.Advance(1.0);
    Ecs::World* world = App::FindGameWorld(game.GetRuntime());
    ASSERT_NE(world, nullptr);

    // Climbers on a standing ladder, by entity, with what they would pay; those that stop being
    // enemies while hanging from a ladder's object were carried down by it.
    auto& climbers = world->Filter<Ecs::Inc<Enemy, Climbing, SceneView>>();
    std::map<int, int> onLadder;
    int carriedCoins = 0, carried = 0;
    const bool won = game.RunUntil(
        [&] {
            for (auto it = onLadder.begin(); it != onLadder.end();) {
                const int entity = it->first;
                if (world->IsAlive(entity) && !world->Has<Enemy>(entity) &&
                    world->Get<SceneView>(entity).Transform->GetParent()) {
                    carriedCoins += it->second;
                    ++carried;
                }
                it = world->IsAlive(entity) && world->Has<Enemy>(entity) ? std::next(it) : onLadder.erase(it);
            }
            for (int entity : climbers) {
                if (world->Has<Modules::RP::Tutorial::Components::TutorialTag>(entity)) continue; // pays nothing
                int ladder = 0;
                if (world->Get<Climbing>(entity).Ladder.Unpack(*world, ladder) && world->Has<Ladder>(ladder))
                    onLadder[entity] = world->Get<Enemy>(entity).Config->CoinsForKill;
            }
            return game.ScreenShown("BonusChoiceScreen");
        },
        70.0);
    const nlohmann::json dump = game.Dump();
    ASSERT_TRUE(won) << dump.dump(2);
    EXPECT_GE(carried, 1) << "a planted ladder fell with climbers on it";
    EXPECT_TRUE(Has(EventNames(dump), "player_event_6_lvl2InteractedWithTutorialLadder"))
        << dump["analytics"];
    EXPECT_TRUE(Has(EventNames(dump), "player_event_7_lvl2InteractedWithLadder1"))
        << "the climbed ladder came after the tutorial's: " << dump["analytics"];
    // Level 2: seventeen walkers paying 5 and two carriers paying 8; the carried climbers paid nothing.
    EXPECT_EQ(dump["wallets"]["0"].get<int>(), 17 * 5 + 2 * 8 - carriedCoins);
    EXPECT_EQ(dump["counts"].value("Modules::RP::InteractionObject::Components::LadderFallen", 0), 0);
    EXPECT_EQ(dump["log"], nlohmann::json::array());
}

// The README's barrel example played through: level 3 won, the shop of level 4 bought from, the barrel
// rolled. It leans on level 3's waves and ladder places, which balance work may change.
TEST(BarrelSession, TheExampleScriptBuysABarrelAndRollsIt) {
    App::GameHarness game({}, 1, 2);
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.PlayScript(std::string(RAMPART_SOURCE_DIR) + "/scripts/play/barrel.json"));
    game.Advance(84.0);
    const nlohmann::json dump = game.Dump();
    const std::vector<std::string> events = EventNames(dump);
    EXPECT_TRUE(Has(events, "player_event_12_lvl4BarrelShopShowed")) << dump["analytics"];
    EXPECT_TRUE(Has(events, "player_event_13_lvl4OneBarrelsHave")) << dump["analytics"];
    EXPECT_EQ(dump["store"].value("rak_wall_player_bought_barrel", -1), 0) << "the bought barrel rolled";
    EXPECT_EQ(dump["log"], nlohmann::json::array());
}

TEST(BarrelSession, ABoughtBarrelRollsThroughTheEnemiesOnItsPath) {
    // Level 4 without waves; enemies that stand still are put on and beside the barrel's path.
    TempContentRoot root;
    std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", root.Root(),
                          std::filesystem::copy_options::recursive);
    root.Write("templates/levels/level_4.json",
               std::regex_replace(
                   ReadFile(root.Root() / "templates/levels/level_4.json"),
                   std::regex(R"re("Waves": \[[^\]]*\])re"),
                   R"("Waves": [{"EnemyTemplateRef": "templates/enemies/enemy_simple", "SpawnCount": 0}])"));
    App::GameHarness game(root.Root().string(), 1, 3);
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());
    game.GetRuntime().GetStore().SetInt("rak_wall_player_bought_barrel", 1); // bought earlier
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("StartScreen"); }, 10.0));
    Ecs::World* world = App::FindGameWorld(game.GetRuntime());
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->GetPool<Barrel>().Count(), 1) << "the owned barrel stands on the wall";
    const int barrel = *world->Filter<Ecs::Inc<Barrel>>().begin();
    const glm::vec3 start = world->Get<SceneView>(barrel).Transform->GetPosition();

    auto& enemies = world->Filter<Ecs::Inc<Enemy>>();
    const auto spawn = [&](float dx, float z) {
        EXPECT_TRUE(Modules::RP::Enemy::Systems::SpawnEnemy(*world, "templates/enemies/enemy_tutorial",
                                                            {start.x + dx, 0.0f, z}));
    };
    for (const float z : {-4.0f, -12.0f, -25.0f}) spawn(0.0f, z);
    spawn(0.4f, -18.0f);
    spawn(5.0f, -10.0f); // beside the path
    game.Advance(0.5);
    ASSERT_EQ(enemies.Count(), 5);
    ASSERT_EQ(game.Click("StartScreen"), Engine::ClickResult::Clicked);
    ASSERT_TRUE(game.RunUntil([&] { return game.InState("GamePlayState"); }, 1.0));

    // The archer steps onto the barrel and stays.
    for (int archer : world->Filter<Ecs::Inc<Modules::RP::Player::Components::Player, SceneView>>()) {
        Engine::Transform& transform = *world->Get<SceneView>(archer).Transform;
        glm::vec3 at = transform.GetPosition();
        at.x = start.x;
        transform.SetPosition(at);
    }
    ASSERT_TRUE(
        game.RunUntil([&] { return game.Dump()["store"]["rak_wall_player_bought_barrel"] == 0; }, 3.0))
        << "activated: the stock is used up";
    ASSERT_TRUE(game.RunUntil([&] { return enemies.Count() == 1; }, 25.0)) << game.Dump().dump(2);
    game.Advance(10.0);
    const nlohmann::json dump = game.Dump();
    EXPECT_EQ(dump["wallets"]["0"].get<int>(), 4 * 3) << "each enemy on the path paid its coins";
    EXPECT_EQ(enemies.Count(), 1) << "the one beside the path stands";
    EXPECT_LT(world->Get<SceneView>(barrel).Transform->GetPosition().z, -40.0f) << "it rolls on through them";
    EXPECT_EQ(dump["log"], nlohmann::json::array());
}

// The repository's content with levels that are won as soon as they are played.
class QuickLevels {
public:
    QuickLevels() {
        std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", _root.Root(),
                              std::filesystem::copy_options::recursive);
        for (int i = 1; i <= 7; ++i) {
            const std::string name = "templates/levels/level_" + std::to_string(i);
            _root.Write(
                name + ".json",
                std::regex_replace(
                    ReadFile(_root.Root() / (name + ".json")), std::regex(R"re("Waves": \[[^\]]*\])re"),
                    R"("Waves": [{"EnemyTemplateRef": "templates/enemies/enemy_simple", "SpawnCount": 0}])"));
        }
    }
    std::string Root() const { return _root.Root().string(); }

private:
    TempContentRoot _root;
};

// From a won level through its result screens to the next level by "Next wave" (no start screen).
void NextWave(App::GameHarness& game) {
    ASSERT_TRUE(game.RunUntil(
        [&] { return game.ScreenShown("BonusChoiceScreen") || game.ScreenShown("LevelCompletedScreen"); },
        5.0))
        << game.Dump().dump(2);
    if (game.ScreenShown("BonusChoiceScreen")) {
        game.Advance(0.3);
        ASSERT_EQ(game.Click("BonusButton0"), Engine::ClickResult::Clicked); // the bonus choice: the first offer
        ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("LevelCompletedScreen"); }, 2.0));
    }
    game.Advance(0.3);
    ASSERT_EQ(game.Click("NextWaveButton"), Engine::ClickResult::Clicked);
}

TEST(BarrelShopSession, OfferedOnItsLevelsAndOtherwisePlayGoesOnAtOnce) {
    QuickLevels content;
    App::GameHarness game(content.Root(), 1, 2);
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.TapIntoPlay());

    // Level 3 won; level 4 is the fourth of its world: the shop, with the first barrel's price given.
    NextWave(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("BarrelShopScreen"); }, 3.0))
        << game.Dump().dump(2);
    EXPECT_TRUE(game.InState("NextLevelState"));
    EXPECT_FALSE(game.ScreenShown("StartScreen"));
    EXPECT_EQ(game.Dump()["wallets"]["0"], 100) << "50 for level 3, topped up to the price";
    EXPECT_EQ(game.Dump()["currentLevel"], 3);
    game.Advance(0.5);
    ASSERT_EQ(game.Click("Buy1"), Engine::ClickResult::Clicked);
    game.Advance(0.1);
    const nlohmann::json bought = game.Dump();
    EXPECT_EQ(bought["wallets"]["0"], 0);
    EXPECT_EQ(bought["store"]["rak_wall_player_bought_barrel"], 1);
    EXPECT_EQ(bought["counts"]["Modules::RP::InteractionObject::Components::Barrel"], 1) << "placed at once";
    // With the coins spent, the offers still on sale show that they cannot be afforded.
    const auto covered = [&](const char* offer) {
        using Modules::RP::InteractionObject::UI::BuyBarrelButton;
        for (auto* button : game.GetRuntime().GetScenes().FindObjectsOfType<BuyBarrelButton>())
            if (button->GetSceneObject().GetName() == offer)
                if (Engine::SceneObject* cover = button->GetSceneObject().Find("NoCoins")) return cover->ActiveSelf();
        ADD_FAILURE() << "no offer " << offer;
        return false;
    };
    EXPECT_TRUE(covered("Buy2"));
    EXPECT_TRUE(covered("Buy3"));
    ASSERT_EQ(game.Click("PlayButton"), Engine::ClickResult::Clicked);
    ASSERT_TRUE(game.RunUntil([&] { return game.InState("GamePlayState"); }, 1.0));

    // Level 5 (not a shop level): straight into play; before, nothing answered the request and the
    // game stood in NextLevelState without a screen.
    NextWave(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.InState("GamePlayState"); }, 3.0)) << game.Dump().dump(2);
    EXPECT_EQ(game.Dump()["currentLevel"], 4);
    EXPECT_FALSE(game.ScreenShown("BarrelShopScreen"));
    EXPECT_FALSE(game.ScreenShown("StartScreen"));
    EXPECT_EQ(game.Dump()["counts"]["Modules::RP::InteractionObject::Components::Barrel"], 1)
        << "the owned barrel is placed again";

    const std::vector<std::string> events = EventNames(game.Dump());
    EXPECT_TRUE(Has(events, "player_event_12_lvl4BarrelShopShowed"));
    EXPECT_TRUE(Has(events, "player_event_13_lvl4OneBarrelsHave"));
    EXPECT_EQ(game.Dump()["log"], nlohmann::json::array());
}

TEST(RestartSession, EnemiesStillDueFromALostRoundDoNotAppearInTheNextOne) {
    // The first level without its archer and with one long wave: lost in its first frame of play
    // while the wave is still coming in, then played again at once.
    TempContentRoot root;
    std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", root.Root(),
                          std::filesystem::copy_options::recursive);
    std::string level = std::regex_replace(
        ReadFile(root.Root() / "templates/levels/level_1.json"), std::regex(R"re("Waves": \[[^\]]*\])re"),
        R"("Waves": [{"EnemyTemplateRef": "templates/enemies/enemy_simple", "SpawnCount": 40}])");
    level = std::regex_replace(level, std::regex(R"re("template": "templates/player/archer",)re"), "");
    root.Write("templates/levels/level_1.json", level);
    App::GameHarness game(root.Root().string());
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.TapIntoPlay());
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("LevelFailedScreen"); }, 2.0))
        << game.Dump().dump(2);
    game.Advance(0.3);
    ASSERT_EQ(game.Click("RestartButton"), Engine::ClickResult::Clicked); // the wave is still coming
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("StartScreen"); }, 5.0)) << game.Dump().dump(2);
    game.Advance(1.0);
    EXPECT_EQ(game.Dump()["counts"].value("Modules::RP::Enemy::Components::Enemy", 0), 0)
        << "the new round starts empty";
}

} // namespace
