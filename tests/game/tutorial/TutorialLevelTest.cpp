// The first level's tutorial played through the shipped content: on the first visit three standing
// tutorial enemies and the arrow wait for the archer, the tutorial counts as played before anything
// is shot, and the waves start only once the tutorial enemies are dead; on any later visit there is
// no tutorial and the first wave starts at once.
#include <gtest/gtest.h>

#include "app/lib/GameHarness.h"
#include "app/lib/StateDump.h"
#include "game/enemy/Components.h"
#include "game/tutorial/Components.h"
#include "platform/ecs/World.h"
#include "platform/services/Log.h"

namespace {

namespace E = Modules::RP::Enemy::Components;
namespace T = Modules::RP::Tutorial::Components;

constexpr const char* SaveKey = "rk_rp_tutorial_level1";

struct FirstLevel : ::testing::Test {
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

    App::GameHarness game;
    Engine::Log::ScopedCapture log;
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

} // namespace
