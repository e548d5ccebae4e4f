// The two tutorial hands: the animation hand shows for its animation's time and only once per object;
// the tap hand shows once per installation, from the level after `_showAfterLevel` on. The shipped
// animation hand shows with its screen.
#include <gtest/gtest.h>

#include "app/lib/GameHarness.h"
#include "data/progress/ProgressionInfo.h"
#include "game/tutorial/TapTutorialHand.h"
#include "game/tutorial/TutorialHand.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/tween/TweenManager.h"

namespace {

using Modules::PlayerLevel::ProgressionInfo;
using Modules::RP::Tutorial::SceneComponents::TapTutorialHand;
using Modules::RP::Tutorial::SceneComponents::TutorialHand;

// A scene at 60 frames per second with tweens, a store of its own and the first level current.
struct HandStage : ::testing::Test {
    HandStage() {
        scenes.CreateScene("Game", 1);
        Engine::SetPrefs(&store);
        ProgressionInfo::CurrentLevel = 0;
    }
    ~HandStage() override {
        Engine::SetPrefs(nullptr);
        ProgressionInfo::CurrentLevel = 0;
    }
    // A hidden hand object under a holder of its own.
    Engine::SceneObject& MakeHand() {
        Engine::SceneObject& hand = scenes.CreateObject("Hand", &scenes.CreateObject("Holder"));
        hand.SetActive(false);
        return hand;
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) loop.Tick();
    }

    Engine::SceneManager scenes;
    Engine::Loop loop{scenes};
    Engine::TweenManager tweens{loop};
    Engine::MemoryKeyValueStore store;
};

TEST_F(HandStage, TheAnimationHandShowsForItsAnimationTimeOnceAndThenOnlyHides) {
    Engine::SceneObject& hand = MakeHand();
    auto& tutorial = hand.GetParent()->AddComponent<TutorialHand>();
    tutorial._baseTime = 1.0f;
    tutorial._speed = 2.0f;
    tutorial._numberOfIteration = 3.0f;
    tutorial._tutorial = &hand;
    loop.Tick();

    tutorial.Show();
    EXPECT_TRUE(hand.ActiveSelf());
    Run(1.45);
    EXPECT_TRUE(hand.ActiveSelf()) << "1.45 s of 1 / 2 x 3 = 1.5 s";
    Run(0.1);
    EXPECT_FALSE(hand.ActiveSelf());
    EXPECT_TRUE(tutorial._isPlayed);

    hand.SetActive(true);
    tutorial.Show();
    EXPECT_FALSE(hand.ActiveSelf()) << "a second Show hides it";
    Run(2.0);
    EXPECT_FALSE(hand.ActiveSelf());
}

struct TapCase {
    const char* Name;
    int Level;       // saved level index (the level number is one more)
    bool Stored;     // shown before on this installation
    bool HideAfter3; // `_hideAfter3sec`
    bool Shown;      // right after Show
    bool ShownLater; // 3.1 s later
};

class TapHand : public HandStage, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapHand, ShowsOncePerInstallationFromTheLevelAfterItsThreshold) {
    const TapCase& c = GetParam();
    Engine::SceneObject& hand = MakeHand();
    auto& tap = hand.GetParent()->AddComponent<TapTutorialHand>();
    tap._hand = &hand;
    tap._saveKey = "tap_hand";
    tap._showAfterLevel = 2;
    tap._hideAfter3sec = c.HideAfter3;
    ProgressionInfo::CurrentLevel = c.Level;
    if (c.Stored) {
        store.SetInt("tap_hand", 1);
        hand.SetActive(true); // still up from before: a stored key hides it
    }
    loop.Tick();

    tap.Show();
    EXPECT_EQ(hand.ActiveSelf(), c.Shown);
    EXPECT_EQ(store.HasKey("tap_hand"), c.Stored || c.Shown) << "stored as soon as it is shown";
    Run(3.1);
    EXPECT_EQ(hand.ActiveSelf(), c.ShownLater);

    if (!c.Shown) return;
    hand.SetActive(true);
    tap.Show();
    EXPECT_FALSE(hand.ActiveSelf()) << "once per installation: a later Show hides it";
}

INSTANTIATE_TEST_SUITE_P(Cases, TapHand,
                         ::testing::Values(TapCase{"FirstLevel", 0, false, false, false, false},
                                           TapCase{"SecondLevel", 1, false, false, false, false},
                                           TapCase{"ThirdLevel", 2, false, false, true, true},
                                           TapCase{"Later", 6, false, false, true, true},
                                           TapCase{"HidesAfterThreeSeconds", 2, false, true, true, false},
                                           TapCase{"ShownBefore", 3, true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });


// The shipped level-completed screen points a hand at its "Next level" button when it is first shown
// in a session, for the hand's animation time.
TEST(ShippedHand, TheLevelCompletedScreenShowsItsHandWhenFirstShown) {
    App::GameHarness game;
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.PlayScript(std::string(RAMPART_SOURCE_DIR) + "/scripts/play/level1.json"));
    ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("LevelCompletedScreen"); }, 60.0));
    const auto hands = game.GetRuntime().GetScenes().FindObjectsOfType<TutorialHand>(true);
    ASSERT_EQ(hands.size(), 1u);
    const TutorialHand& tutorial = *hands[0];
    Engine::SceneObject* hand = tutorial._tutorial.Get();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->ActiveInHierarchy());
    game.Advance(tutorial.ShowTime() - 0.1);
    EXPECT_TRUE(hand->ActiveInHierarchy());
    game.Advance(0.2);
    EXPECT_FALSE(hand->ActiveSelf()) << "gone after its animation time";
    for (const auto& entry : log.Entries()) ADD_FAILURE() << entry.message;
}

} // namespace
