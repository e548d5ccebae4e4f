// The state controls on screens, pressed through the UI's real pointer path: state transition
// buttons (every value) and the start screen's tap area.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "feedback/VibroSettings.h"
#include "game/common/Components.h"
#include "platform/content/Instantiate.h"
#include "platform/services/Haptics.h"
#include "states/Components.h"
#include "ui/ScreenTestSupport.h"
#include "ui/StateTransitionButton.h"
#include "ui/TTSButton.h"

namespace {

using namespace ScreenTest;
using Modules::RP::UI::SceneComponents::StateTransitionButton;
using States = StateTransitionButton::States;
namespace Ev = Modules::EventGroup;
using Modules::RP::Components::SkipTTSTag;
using Modules::RP::InteractionObject::Components::ShowBarrelShopTag;

class StateControls : public ScreenFixture {
protected:
    StateControls() {
        // The vibration setting and the haptics record are static, so both are put into a known
        // state before the test reads them.
        Modules::VibroService::VibroSettings::SetVibroEnabled(true);
        Engine::Haptics::ClearRecord();
    }
    ~StateControls() override { Engine::Haptics::ClearRecord(); }

    // Counts of the state tags, in the order of the States values 0..4.
    std::vector<int> StateTags() {
        // The order must match the Tags column of the cases: index 0 is NextLevel, index 4 is
        // RestartRound.
        return {CountOf<Ev::NextLevelState>(), CountOf<Ev::GamePlayState>(),
                CountOf<Ev::RoundCompletedState>(), CountOf<Ev::RoundFailedState>(),
                CountOf<Ev::RestartRoundState>()};
    }
    // Taps the middle of the screen (press and release).
    void Tap() {
        // (540, 960) is the centre of a 1080 x 1920 screen.
        Stage.Ui.PointerDown({540.0f, 960.0f});
        Stage.Ui.PointerUp({540.0f, 960.0f});
    }
};

TEST_F(StateControls, EveryButtonValueRequestsItsStateOnAClick) {
    struct Case {
        States State;
        std::vector<int> Tags; // NextLevel, GamePlay, RoundCompleted, RoundFailed, RestartRound
        int Skip, Shop;
    };
    const std::vector<Case> cases = {
        {States::NextLevelState, {1, 0, 0, 0, 0}, 0, 0},
        {States::GamePlayState, {0, 1, 0, 0, 0}, 0, 0},
        {States::RoundCompletedState, {0, 0, 1, 0, 0}, 0, 0},
        {States::RoundFailedState, {0, 0, 0, 1, 0}, 0, 0},
        {States::RestartRoundState, {0, 0, 0, 0, 1}, 0, 0},
        {States::NextLevelWithoutTTS, {1, 0, 0, 0, 0}, 1, 0},
        {States::BarrelShop, {0, 0, 0, 0, 0}, 0, 1},
    };
    // One frame is enough to create the screen; the same button is then reused for every case.
    Request(RoundCompleted);
    Frame();
    auto* button =
        Find(RoundCompleted)->Screen->GetSceneObject().Find("Next")->GetComponent<StateTransitionButton>();
    ASSERT_NE(button, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.State));
        std::vector<int> previous;
        // The entities are copied to a list first, because deleting them inside the loop would
        // change the filter being walked.
        for (int e : World.Filter<Ecs::Inc<Ev::GameState>>()) previous.push_back(e);
        for (int e : previous) World.DelEntity(e);
        // The skip and shop tags do not sit on state entities, so deleting those leaves the tags
        // behind; their pools are emptied separately.
        World.GetPool<SkipTTSTag>().DelAll();
        World.GetPool<ShowBarrelShopTag>().DelAll();
        // The record is not cleared between cases, so each case compares against the count just
        // before its click.
        const int pulses = Engine::Haptics::PlayedCount(Engine::Haptics::HapticStrength::Light);
        // Overrides the authored value. With NextLevelWithoutTTS, for example, one click must give
        // Tags {1, 0, 0, 0, 0}, one skip tag and no shop tag.
        button->_state = c.State;
        ASSERT_EQ(Stage.Ui.ClickByName("Next"), Engine::ClickResult::Clicked);
        EXPECT_EQ(StateTags(), c.Tags);
        // The shop offer is the one value that creates no state entity.
        const int states = c.State == States::BarrelShop ? 0 : 1;
        EXPECT_EQ(CountOf<Ev::GameState>(), states);
        EXPECT_EQ(CountOf<Ev::StateEnter>(), states);
        EXPECT_EQ(CountOf<SkipTTSTag>(), c.Skip);
        EXPECT_EQ(CountOf<ShowBarrelShopTag>(), c.Shop);
        EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::Haptics::HapticStrength::Light), pulses + 1);
    }
}

TEST_F(StateControls, AuthoredButtonsOfTheResultScreensWork) {
    // Unlike the test above, this one leaves `_state` as the JSON set it, so it also covers the
    // reading of the state names.
    Request(RoundFailed);
    Frame();
    ASSERT_EQ(Stage.Ui.ClickByName("Restart"), Engine::ClickResult::Clicked);
    EXPECT_EQ(StateTags(), (std::vector<int>{0, 0, 0, 0, 1}));

    Request(RoundCompleted);
    Frame();
    ASSERT_EQ(Stage.Ui.ClickByName("Shop"), Engine::ClickResult::Clicked);
    EXPECT_EQ(CountOf<ShowBarrelShopTag>(), 1);
    // The 1 is still the Restart click's tag, which nothing has removed; the Shop click adds
    // nothing to it.
    EXPECT_EQ(StateTags(), (std::vector<int>{0, 0, 0, 0, 1})) << "the barrel shop offer changes no state";
}

TEST_F(StateControls, NextLevelWithoutTTSRaisesTheSkipTagBeforeTheStateInOneClick) {
    // A world where no entity was ever destroyed hands out ids in creation order.
    Ecs::World fresh;
    auto completed = Content->LoadTemplate("screens/RoundCompleted");
    // The screen is instantiated and initialised by hand, so its buttons work on `fresh` and no
    // system runs that could create entities in between.
    Engine::SceneObject* instance = Engine::Instantiate(Stage.Scenes, *completed, UiRoot);
    const int screenEntity = fresh.NewEntity();
    fresh.Get<UICoreECS::UIScreen>(screenEntity);
    instance->GetComponent<UICoreECS::ECSUIScreen>()->Init(fresh, screenEntity, RoundCompleted, 0);
    ASSERT_EQ(Stage.Ui.ClickByName("Next"), Engine::ClickResult::Clicked);
    // -1 means not found, which the two ASSERT_GE checks below rule out before the ids are
    // compared.
    int skip = -1;
    int state = -1;
    for (int e : fresh.Filter<Ecs::Inc<SkipTTSTag>>()) skip = e;
    for (int e : fresh.Filter<Ecs::Inc<Ev::NextLevelState>>()) state = e;
    ASSERT_GE(skip, 0);
    ASSERT_GE(state, 0);
    // Ids rise in creation order here, so the smaller id proves that the skip tag was made first.
    EXPECT_LT(skip, state);
    EXPECT_NE(skip, state) << "the tag is on an entity of its own";
    EXPECT_EQ(fresh.GetComponentsCount(skip), 1);
    fresh.GetPool<UICoreECS::UIScreen>().DelAll(); // the screen object goes with its record
}

TEST_F(StateControls, ButtonsBeforeInitialisationDoNothing) {
    auto failed = Content->LoadTemplate("screens/RoundFailed");
    Engine::SceneObject* loose = Engine::Instantiate(Stage.Scenes, *failed, UiRoot);
    // The click does reach the button, so the empty counts below come from the missing Init and
    // not from a missed press.
    ASSERT_EQ(Stage.Ui.ClickByName("Restart"), Engine::ClickResult::Clicked);
    // Removed at once, so that only the start screen is under the root for the tap.
    Engine::DestroyImmediate(*loose);
    auto tts = Content->LoadTemplate("screens/TTS");
    loose = Engine::Instantiate(Stage.Scenes, *tts, UiRoot);
    Tap();
    Engine::DestroyImmediate(*loose);
    EXPECT_EQ(StateTags(), (std::vector<int>{0, 0, 0, 0, 0}));
    // No request was raised in this test, so a single entity would have to come from one of the
    // buttons.
    EXPECT_EQ(World.GetEntitiesCount(), 0);
    EXPECT_EQ(Engine::Haptics::PlayedCount(), 0);
}

TEST_F(StateControls, TapOnTheStartScreenEntersGameplayOnPointerDownEachTime) {
    Request(TTS);
    Frame();
    Stage.Ui.PointerDown({540.0f, 960.0f});
    EXPECT_EQ(StateTags(), (std::vector<int>{0, 1, 0, 0, 0})) << "the press alone enters gameplay";
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::Haptics::HapticStrength::Light), 1);
    Stage.Ui.PointerUp({540.0f, 960.0f});
    // No frame runs between the taps, so the first state and its StateEnter are still there and
    // the counts add up.
    Tap();
    EXPECT_EQ(CountOf<Ev::GamePlayState>(), 2) << "a second tap makes a second gameplay state";
    EXPECT_EQ(CountOf<Ev::StateEnter>(), 2);

    // The third tap still makes a state, while the pulses stay at the 2 of the first two taps.
    Modules::VibroService::VibroSettings::SetVibroEnabled(false);
    Tap();
    EXPECT_EQ(CountOf<Ev::GamePlayState>(), 3);
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::Haptics::HapticStrength::Light), 2)
        << "no pulse while vibration is off";
    // The setting is static and would otherwise stay off after this test.
    Modules::VibroService::VibroSettings::SetVibroEnabled(true);
}

} // namespace
