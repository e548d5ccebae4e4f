// The bonus choice in whole sessions through the shipped content: the first level won, the offer of the
// bonus screen, a click on one of its buttons, the hand-over with its analytics, the stored level and
// the bonus felt in the next level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/GameHarness.h"
#include "app/lib/StateDump.h"
#include "data/progress/PlayerDataSerializer.h"
#include "game/bonuses/ChooseBonusUI.h"
#include "platform/content/TempContentRoot.h"
#include "platform/services/Log.h"

namespace {

using Modules::RP::Data::PlayerUpgradeType;

// The shipped content with two levels: one won at once (its only wave is empty), then the real first
// level.
class BonusSessionContent {
public:
    // The copy has to come first: it does not overwrite, so a file already written at one of its
    // paths would make it fail, and the test's own level list has to replace the shipped one.
    BonusSessionContent() {
        std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", _root.Root(),
                              std::filesystem::copy_options::recursive);
        // Order matters: entry 0 is the level won at once, which leads to the bonus choice, and
        // entry 1 is the level where the bonus is looked for.
        _root.Write("config/levels.json", R"({"kind": "asset", "type": "LevelsCollectionAsset",
            "_overfillStrategy": "Loop", "Levels": ["templates/test/empty_waves", "templates/levels/level_1"]})");
        // SpawnCount 0 leaves nothing to fight, so the round can be won without a shot. The archer
        // child is still needed, because a level without one is lost instead.
        _root.Write("templates/test/empty_waves.json", R"({"kind": "template", "name": "Test Level",
            "components": [{"type": "LevelTemplate",
                            "_config": {"Waves": [{"EnemyTemplateRef": "templates/enemies/enemy_simple", "SpawnCount": 0}]},
                            "_spawnBox": {"object": "Spawn", "type": "BoxCollider"},
                            "_walls": [{"object": "Wall", "type": "Wall"}]}],
            "children": [{"name": "Spawn", "components": [{"type": "BoxCollider", "IsTrigger": true}]},
                         {"name": "Wall", "components": [{"type": "Wall", "_ladderPlaces": [[-2, 0, 0], [2, 0, 0]]}]},
                         {"template": "templates/player/archer", "name": "Archer", "position": [0, 4, 0]}]})");
    }
    std::string Root() const { return _root.Root().string(); }

private:
    TempContentRoot _root;
};

// A type with no entry counts as 0. The contains check is required, since reading an absent key of
// a const json object is undefined.
int Count(const nlohmann::json& dump, const std::string& type) {
    const auto& counts = dump["counts"];
    return counts.contains(type) ? counts[type].get<int>() : 0;
}

// Matches by name alone, so a hit tells nothing about the event's level, its place in the list or
// how often it was sent.
bool HasEvent(const nlohmann::json& dump, const std::string& name) {
    for (const auto& event : dump["analytics"])
        if (event["name"] == name) return true;
    return false;
}

// One session: the button to click, the bonus it must give and the sign of that bonus in the next
// level.
struct SessionCase {
    int Button;
    PlayerUpgradeType Expected;
    // Ending of the player_newBonus_ event. It can differ from the enum name: TripleShoot is
    // reported as Multishot.
    const char* AnalyticsName;
    const char* EffectType; // a component that shows the bonus at work in the next level
    int EffectCount;        // at the first frame it appears (0: any number)
};

TEST(BonusSession, EachOfTheThreeOfferedBonusesIsTakenAndFeltInTheNextLevel) {
    const SessionCase cases[] = {
        {0, PlayerUpgradeType::TripleShoot, "Multishot", "Modules::RP::Shooting::Components::Bullet", 3},
        {1, PlayerUpgradeType::Ricochet, "Ricochet",
         "Modules::RP::PlayerUpgrade::Components::BulletRicocheted", 0},
        {2, PlayerUpgradeType::ExplosionShoot, "ExplosionShot",
         "Modules::RP::Shooting::Components::ExplosionParticleTag", 0},
    };
    BonusSessionContent content;
    for (const SessionCase& c : cases) {
        SCOPED_TRACE(c.AnalyticsName);
        App::GameHarness game(content.Root());
        Engine::Log::ScopedCapture log;
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.TapIntoPlay());
        ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("BonusChoiceScreen"); }, 5.0))
            << game.Dump().dump(2);
        game.Advance(0.6); // the buttons grow in

        // The shipped offer of the first level of the first world.
        auto screens =
            game.GetRuntime().GetScenes().FindObjectsOfType<Modules::RP::PlayerUpgrade::UI::ChooseBonusUI>();
        ASSERT_EQ(screens.size(), 1u);
        std::vector<PlayerUpgradeType> offer;
        for (const auto& button : screens[0]->_buttons) {
            offer.push_back(button->GetUpgradeType());
            EXPECT_EQ(button->_level->Content, "LVL 1");
            // One picture per bonus type, only the offered one shown.
            std::vector<int> pictures(15, 0);
            // Tallies the pictures by type. Comparing with fifteen ones afterwards catches both a
            // missing type (0) and a doubled one (2); the enum values must lie in 0 to 14 to index
            // the tally.
            for (const auto& picture : button->_typeToSceneObject) {
                ASSERT_TRUE(picture.SceneObject) << static_cast<int>(picture.Type);
                ++pictures[static_cast<int>(picture.Type)];
                EXPECT_EQ(picture.SceneObject->ActiveSelf(), picture.Type == button->GetUpgradeType());
            }
            EXPECT_EQ(pictures, std::vector<int>(15, 1));
        }
        EXPECT_EQ(offer,
                  (std::vector<PlayerUpgradeType>{PlayerUpgradeType::TripleShoot, PlayerUpgradeType::Ricochet,
                                                  PlayerUpgradeType::ExplosionShoot}));

        ASSERT_EQ(game.Click("BonusButton" + std::to_string(c.Button)), Engine::ClickResult::Clicked);
        // Read before any further frame runs, so that the delay measured below starts at the click
        // itself.
        const double clickedAt = game.Dump()["time"].get<double>();
        game.Advance(1.0 / 60.0);
        EXPECT_FALSE(game.InState("RoundCompletedState")) << "not in the click's frame";
        // Lives outside the lambda, so after the wait it still holds the dump in which
        // ProgressionComplete was first seen. The checks below depend on that: a dump taken later
        // could not show that the bonus event came in the same frame.
        nlohmann::json dump;
        ASSERT_TRUE(game.RunUntil(
            [&] {
                dump = game.Dump();
                return HasEvent(dump, "ProgressionComplete");
            },
            2.0));
        // Accepts 0.71 to 0.79 s, a margin of a little over two frames at sixty a second.
        EXPECT_NEAR(dump["time"].get<double>() - clickedAt, 0.75, 0.04);
        EXPECT_TRUE(HasEvent(dump, std::string("player_newBonus_") + c.AnalyticsName)) << "in the same frame";
        EXPECT_TRUE(HasEvent(dump, "player_event_3_lvl1BonusSelected"));
        EXPECT_EQ(dump["store"]["rk_current_level"], 1);
        const std::vector<int32_t> stored = Modules::RP::Data::PlayerDataSerializer::GetBonuses();
        // For the Ricochet case this expects 1 at Ricochet and at StrongWall and 0 at the other
        // thirteen, so a bonus credited to the wrong type or stored twice fails.
        for (int t = 0; t < 15; ++t) {
            const int expected = t == static_cast<int>(c.Expected)                      ? 1
                                 : t == static_cast<int>(PlayerUpgradeType::StrongWall) ? 1
                                                                                        : 0;
            EXPECT_EQ(Modules::RP::Data::PlayerDataSerializer::ElementAt(stored, t), expected) << t;
        }

        // The next level: the real first level, played without moving.
        ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("LevelCompletedScreen"); }, 1.0));
        game.Advance(0.3);
        ASSERT_EQ(game.Click("NextButton"), Engine::ClickResult::Clicked);
        ASSERT_TRUE(game.TapIntoPlay());
        // Filled by the wait, which ends on the first check with a count above 0. The number is
        // therefore the one from the effect's first appearance, such as the 3 arrows of
        // TripleShoot, before later shots can change it.
        int seen = 0;
        ASSERT_TRUE(game.RunUntil(
            [&] {
                seen = Count(game.Dump(), c.EffectType);
                return seen > 0;
            },
            40.0))
            << game.Dump().dump(2);
        if (c.EffectCount > 0) {
            EXPECT_EQ(seen, c.EffectCount) << "arrows of the first shot";
        }
        EXPECT_EQ(game.Dump()["log"], nlohmann::json::array());
    }
}

} // namespace
