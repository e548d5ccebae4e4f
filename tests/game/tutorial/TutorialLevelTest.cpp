// The first two levels' tutorials played through the shipped content. Level 1: on the first visit
// three standing tutorial enemies and the arrow wait for the archer, the tutorial counts as played
// before anything is shot, and the waves start only once the tutorial enemies are dead. Level 2: a
// planted ladder with a tutorial climber held on it that the archer cannot shoot; the waves wait
// until the archer knocks the ladder over. On any later visit there is no tutorial and the first
// wave starts at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/lib/GameHarness.h"
#include "app/lib/StateDump.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/player/Components.h"
#include "game/tutorial/Components.h"
#include "platform/content/TempContentRoot.h"
#include "platform/ecs/World.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "view/SceneView.h"

namespace {

namespace E = Modules::RP::Enemy::Components;
namespace T = Modules::RP::Tutorial::Components;
namespace I = Modules::RP::InteractionObject::Components;
using Modules::ViewHub::SceneView;

struct TutorialLevel : ::testing::Test {
    explicit TutorialLevel(const char* saveKey, int level = -1) : SaveKey(saveKey), game({}, 1, level) {}

    // Boots the game, optionally with the tutorial already played, and waits for the start screen.
    Ecs::World& ToStartScreen(bool played) {
        EXPECT_TRUE(game.Boot());
        if (played) game.GetRuntime().GetStore().SetInt(SaveKey, 1); // the level comes later
        EXPECT_TRUE(game.RunUntil([&] { return game.ScreenShown("StartScreen"); }, 10.0));
        Ecs::World* world = App::FindGameWorld(game.GetRuntime());
        EXPECT_NE(world, nullptr);
        return *world;
    }
    // Taps the start screen once it has settled, as a player would.
    void Tap() {
        game.Advance(0.5);
        ASSERT_EQ(game.Click("StartScreen"), Engine::ClickResult::Clicked);
    }
    static int Count(Ecs::World& world, bool tutorial) {
        int count = 0;
        for (int e : world.Filter<Ecs::Inc<E::Enemy>>()) count += world.Has<T::TutorialTag>(e) == tutorial;
        return count;
    }
    static Engine::SceneObject* Arrow(Ecs::World& world) {
        for (int e : world.Filter<Ecs::Inc<T::HideOnTutorialEnd>>())
            return world.Get<T::HideOnTutorialEnd>(e).ToHide.Get();
        return nullptr;
    }

    const char* SaveKey;
    App::GameHarness game;
    Engine::Log::ScopedCapture log;
};

struct FirstLevel : TutorialLevel {
    FirstLevel() : TutorialLevel("rk_rp_tutorial_level1") {}
};

TEST_F(FirstLevel, TheFirstVisitTeachesShootingAndTheWavesWaitForIt) {
    Ecs::World& world = ToStartScreen(false);
    ASSERT_EQ(Count(world, true), 3);
    for (int e : world.Filter<Ecs::Inc<E::Enemy, T::TutorialTag>>()) {
        EXPECT_FALSE(world.Has<E::SimpleEnemy>(e)) << "tutorial enemies stand still";
        EXPECT_FALSE(world.Has<E::EnemyWithLadder>(e));
    }
    Engine::SceneObject* arrow = Arrow(world);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->ActiveInHierarchy());
    EXPECT_EQ(game.GetRuntime().GetStore().GetInt(SaveKey), 1) << "played from the start, even if left now";

    Tap();
    bool wavesWaited = true;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (Count(world, true) > 0 && Count(world, false) > 0) wavesWaited = false;
            return Count(world, true) == 0;
        },
        15.0))
        << "the archer shoots the tutorial enemies without moving";
    EXPECT_TRUE(wavesWaited) << "no wave enemy while a tutorial enemy lives";
    game.Advance(0.1);
    EXPECT_FALSE(arrow->ActiveInHierarchy()) << "the arrow goes with the last tutorial enemy";
    EXPECT_TRUE(game.RunUntil([&] { return Count(world, false) > 0; }, 1.0)) << "then the first wave comes";
    for (const auto& entry : log.Entries()) ADD_FAILURE() << entry.message;
}

TEST_F(FirstLevel, ALaterVisitHasNoTutorialAndTheFirstWaveStartsAtOnce) {
    Ecs::World& world = ToStartScreen(true);
    EXPECT_EQ(Count(world, true), 0);
    EXPECT_EQ(world.Filter<Ecs::Inc<T::TutorialTag>>().Count(), 0);
    Engine::SceneObject* arrow = Arrow(world);
    ASSERT_NE(arrow, nullptr) << "the level still carries its arrow";
    EXPECT_FALSE(arrow->ActiveInHierarchy());

    Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.InState("GamePlayState"); }, 1.0));
    EXPECT_TRUE(game.RunUntil([&] { return Count(world, false) > 0; }, 0.05)) << "the first wave at once";
    EXPECT_FALSE(arrow->ActiveSelf()) << "hidden in the first gameplay frame";
}

struct SecondLevel : TutorialLevel {
    SecondLevel() : TutorialLevel("rk_rp_tutorial_level2", 1) {}

    static std::vector<std::string> Events(App::GameHarness& game) {
        std::vector<std::string> names;
        const nlohmann::json dump = game.Dump();
        for (const auto& event : dump["analytics"]) names.push_back(event["name"]);
        return names;
    }
    static int Occurrences(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    static Engine::Transform& Archer(Ecs::World& world) {
        auto& archers = world.Filter<Ecs::Inc<Modules::RP::Player::Components::Player, SceneView>>();
        EXPECT_EQ(archers.Count(), 1);
        return *world.Get<SceneView>(*archers.begin()).Transform;
    }
};

TEST_F(SecondLevel, TheFirstVisitTeachesKnockingALadderOverAndTheWavesWaitForIt) {
    Ecs::World& world = ToStartScreen(false);
    EXPECT_EQ(game.GetRuntime().GetStore().GetInt(SaveKey), 1) << "played from the start, even if left now";
    ASSERT_EQ(Count(world, true), 1) << "one tutorial climber";
    const int climber = *world.Filter<Ecs::Inc<E::Enemy, T::TutorialTag>>().begin();
    EXPECT_FALSE(world.Has<E::SimpleEnemy>(climber));
    ASSERT_TRUE(world.Has<I::Climbing>(climber));
    int ladder = -1;
    ASSERT_TRUE(world.Get<I::Climbing>(climber).Ladder.Unpack(world, ladder)) << "it is on a ladder entity";
    ASSERT_TRUE(world.Has<I::Ladder>(ladder));
    EXPECT_TRUE(world.Has<T::TutorialTag>(ladder));
    Engine::Transform& ladderTop = *world.Get<I::Ladder>(ladder).End;
    Engine::Transform& body = *world.Get<SceneView>(climber).Transform;
    const glm::vec3 held = body.GetPosition();
    EXPECT_GT(held.y, 1.0f) << "up the ladder, not at its foot";
    EXPECT_LT(held.y, ladderTop.GetPosition().y);
    Engine::SceneObject* arrow = Arrow(world);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->ActiveInHierarchy());

    // The archer stands within shooting range of the climber and does not take the lesson away.
    Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.InState("GamePlayState"); }, 1.0));
    game.Advance(8.0);
    EXPECT_TRUE(world.IsAlive(climber) && world.Has<E::Enemy>(climber)) << "not shot";
    EXPECT_EQ(body.GetPosition(), held) << "held on the ladder: it neither climbs on nor walks";
    EXPECT_EQ(Count(world, false), 0) << "no wave while the lesson waits";
    EXPECT_TRUE(arrow->ActiveInHierarchy());

    // Standing on the ladder's top knocks it over: the climber goes down with it, the lesson ends.
    glm::vec3 at = Archer(world).GetPosition();
    at.x = ladderTop.GetPosition().x;
    Archer(world).SetPosition(at);
    ASSERT_TRUE(game.RunUntil([&] { return !world.Has<E::Enemy>(climber); }, 3.0)) << "knocked over";
    EXPECT_FALSE(world.Has<I::Ladder>(ladder)) << "the ladder is falling";
    const std::vector<std::string> events = Events(game);
    EXPECT_EQ(Occurrences(events, "player_event_6_lvl2InteractedWithTutorialLadder"), 1);
    EXPECT_EQ(Occurrences(events, "player_event_7_lvl2InteractedWithLadder1"), 0);
    game.Advance(0.1);
    EXPECT_FALSE(arrow->ActiveInHierarchy()) << "the arrow goes with the lesson";
    EXPECT_TRUE(game.RunUntil([&] { return Count(world, false) > 0; }, 1.0)) << "then the first wave comes";
    EXPECT_EQ(game.Dump()["wallets"]["0"], 0) << "a climber carried down pays nothing";
    for (const auto& entry : log.Entries()) ADD_FAILURE() << entry.message;
}

TEST_F(SecondLevel, ALaterVisitHasNoLessonAndTheFirstWaveStartsAtOnce) {
    Ecs::World& world = ToStartScreen(true);
    EXPECT_EQ(world.Filter<Ecs::Inc<T::TutorialTag>>().Count(), 0);
    EXPECT_EQ(world.Filter<Ecs::Inc<I::Ladder>>().Count(), 0) << "no tutorial ladder";
    Engine::SceneObject* arrow = Arrow(world);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->ActiveInHierarchy());

    Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.InState("GamePlayState"); }, 1.0));
    EXPECT_TRUE(game.RunUntil([&] { return Count(world, false) > 0; }, 0.05)) << "the first wave at once";
    for (const auto& entry : log.Entries()) ADD_FAILURE() << entry.message;
}

// A level whose tutorial spawns the ladder before its climber: the climber cannot be put on it, which
// is logged with the ladder and the entry named; it stays a standing tutorial enemy, so the archer
// shoots it and the lesson still ends.
TEST(TutorialLadderContent, AClimberListedAfterItsLadderIsLoggedAndTheLevelStillEnds) {
    TempContentRoot root;
    std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", root.Root(),
                          std::filesystem::copy_options::recursive);
    std::ifstream in(root.Root() / "templates/levels/level_2.json");
    const std::string text = std::regex_replace(
        std::string{std::istreambuf_iterator<char>(in), {}}, std::regex(R"re("_toSpawn": \[[^\]]*\])re"),
        R"("_toSpawn": [{"object": "Tutorial/Ladder", "type": "LadderTemplate"},
                        {"object": "Tutorial/Climber", "type": "EnemyTemplate"}])");
    ASSERT_NE(text.find("Tutorial/Ladder\", \"type\": \"LadderTemplate\"},"), std::string::npos);
    root.Write("templates/levels/level_2.json", text);

    App::GameHarness game(root.Root().string(), 1, 1);
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.TapIntoPlay());
    Ecs::World* world = App::FindGameWorld(game.GetRuntime());
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(
        log.Entries()[0].message.find("TutorialLadder on 'Ladder': _climbers[0] ('Climber') is not an enemy "
                                      "spawned before the ladder"),
        std::string::npos)
        << log.Entries()[0].message;
    auto& tutorial = world->Filter<Ecs::Inc<E::Enemy, T::TutorialTag>>();
    ASSERT_EQ(tutorial.Count(), 1);
    EXPECT_FALSE(world->Has<I::Climbing>(*tutorial.begin()));
    EXPECT_TRUE(game.RunUntil([&] { return tutorial.Count() == 0; }, 10.0)) << "shot like level 1's";
}

} // namespace
