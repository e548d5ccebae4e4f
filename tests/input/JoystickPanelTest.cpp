// The drawn joystick: the panel template of the game's content, put on a screen-space canvas and
// driven by the tap tracker, JoystickSystem and JoysitckPanelDrawer on a bound pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "input/JoysitckPanelDrawer.h"
#include "input/JoystickConfig.h"
#include "input/JoystickData.h"
#include "input/JoystickPanel.h"
#include "input/JoystickSystem.h"
#include "input/PointerInput.h"
#include "input/Registration.h"
#include "input/TapTrackerSystem.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/input/Input.h"
#include "platform/ui/Registration.h"
#include "platform/ui/UiTestSupport.h"
#include "states/Components.h"

namespace {

using namespace Modules::Joystick;

// Taken from the source directory given at build time, so the tests do not depend on the working
// directory.
const std::filesystem::path ContentRoot = std::filesystem::path(RAMPART_SOURCE_DIR) / "content";

// Built on first use and then shared by all tests. It is deliberately not deleted, so the
// reference stays valid through static destruction. The types must be registered before a template
// that uses them is loaded.
const Engine::ComponentRegistry& Registry() {
    static const Engine::ComponentRegistry* registry = [] {
        auto* reg = new Engine::ComponentRegistry();
        Engine::RegisterUiTypes(*reg);
        Modules::UserInput::RegisterUserInputTypes(*reg);
        return reg;
    }();
    return *registry;
}

// A half-size phone screen, so canvas units (1080 wide) and pixels differ by a factor of 2.
struct Panel : ::testing::Test {
    Panel() : stage({540.0f, 960.0f}), content(ContentRoot, Registry()) {
        Engine::ContentErrors errors;
        auto source = content.LoadTemplate("templates/ui/joystick_panel", errors);
        EXPECT_TRUE(errors.Empty()) << errors.Format();
        // On a failed load panel stays null, and Start stops on its first check.
        if (!source) return;
        canvas = &stage.MakeCanvas("Canvas");
        Engine::SceneObject* root = Engine::Instantiate(stage.Scenes, *source, &canvas->GetSceneObject());
        panel = root ? root->GetComponent<JoystickPanel>() : nullptr;
    }
    // The binding is global but the pointer is a member of this fixture, so it is released before
    // the members are destroyed.
    ~Panel() override { Modules::UserInput::UnbindPointerInput(); }

    // Builds the systems with `tuning` applied to the config and initialises the panel's screen.
    void Start(void (*tuning)(JoystickConfig&) = nullptr) {
        ASSERT_NE(panel, nullptr);
        config = std::make_shared<JoystickConfig>();
        // The config is tuned before the systems are built, so they see the final values even if
        // they read them on construction.
        if (tuning) tuning(*config);
        Modules::UserInput::BindPointerInput(pointer);
        // The order matters within a frame: the tracker takes in the pointer, the joystick turns
        // it into input, and the drawer shows the result. This is why one Frame call is enough for
        // the panel to react.
        group.Add<Modules::UserInput::TapTrackerSystem>();
        group.Add<JoystickSystem>(config);
        group.Add<UI::JoysitckPanelDrawer>(config);
        group.Init();
        screen = world.NewEntity();
        panel->Init(world, screen);
    }
    // Gameplay is marked by a component on an entity of its own. A test that leaves this out stays
    // outside gameplay.
    void EnterGamePlay() { world.Add<Modules::EventGroup::GamePlayState>(world.NewEntity()); }
    void Frame(Engine::InputEvent event) {
        // The event has to be queued and then taken in by Update before the systems run, or they
        // would see the previous frame's pointer.
        pointer.Push(event);
        pointer.Update();
        group.Run();
    }
    bool BodyShown() const { return panel->JoystickBody->ActiveSelf(); }
    // Where the ring's centre is drawn, in window pixels.
    glm::vec2 RingCentre() const { return panel->Frame->GetScreenRect().Center(); }

    UiTest::Stage stage;
    Engine::ContentDatabase content;
    Engine::Canvas* canvas = nullptr;
    JoystickPanel* panel = nullptr;
    std::shared_ptr<JoystickConfig> config;
    Engine::Input pointer;
    Ecs::World world;
    Ecs::Systems group{world, "Test"};
    int screen = -1;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(Panel, InitMarksTheScreenAndHidesTheJoystick) {
    Start();
    ASSERT_TRUE(world.Has<JoystickPanelView>(screen));
    EXPECT_EQ(world.Get<JoystickPanelView>(screen).View.Get(), panel);
    EXPECT_FALSE(BodyShown());
}

TEST_F(Panel, ShowsUnderTheThumbFollowsItAndHidesOnRelease) {
    Start();
    EnterGamePlay();
    Frame(Engine::InputEvent::PointerDown({200, 700}));
    EXPECT_TRUE(BodyShown());
    ExpectNear(RingCentre(), {200, 700});
    ExpectNear(panel->Handle->AnchoredPosition, {0, 0});

    // The thumb moves 64 pixels, half of the 128-pixel input radius, which gives the input 0.5.
    // The handle's 64 is in canvas units, so on this half-size screen it is drawn 32 pixels from
    // the centre.
    Frame(Engine::InputEvent::PointerMove({264, 700}));
    ExpectNear(panel->Handle->AnchoredPosition, {64, 0}); // Input 0.5 x Radius 128 x HandleRange 1
    ExpectNear(RingCentre(), {200, 700});                 // a fixed ring stays put

    Frame(Engine::InputEvent::PointerUp({264, 700}));
    EXPECT_FALSE(BodyShown());
    ExpectNear(panel->Handle->AnchoredPosition, {0, 0});
}

TEST_F(Panel, HandleTravelScalesWithHandleRange) {
    Start([](JoystickConfig& c) { c.HandleRange = 0.5f; });
    EnterGamePlay();
    Frame(Engine::InputEvent::PointerDown({200, 700}));
    // From 700 to 444 is 256 pixels, but the input is limited to length 1, so the handle travels 1
    // x 128 x 0.5 = 64. Window y grows downwards and the anchored position upwards, hence the
    // positive result.
    Frame(Engine::InputEvent::PointerMove({200, 444})); // two radii up
    ExpectNear(panel->Handle->AnchoredPosition, {0, 64});
}

TEST_F(Panel, DynamicRingTrailsTheThumb) {
    Start([](JoystickConfig& c) {
        c.isDynamic = true;
        c.MoveThreshold = 1.0f;
    });
    EnterGamePlay();
    Frame(Engine::InputEvent::PointerDown({100, 500}));
    // With a threshold of 1 the thumb may be one radius, 128 pixels, from the centre. It moved
    // 256, so the ring follows by the remaining 128, from 100 to 228.
    Frame(Engine::InputEvent::PointerMove({356, 500}));
    ExpectNear(RingCentre(), {228, 500});
}

TEST_F(Panel, DrawsNothingOutsideGameplay) {
    Start();
    // EnterGamePlay is left out on purpose; the same two events show and move the joystick in the
    // tests above.
    Frame(Engine::InputEvent::PointerDown({200, 700}));
    Frame(Engine::InputEvent::PointerMove({264, 700}));
    EXPECT_FALSE(BodyShown());
    ExpectNear(panel->Handle->AnchoredPosition, {0, 0});
}

TEST_F(Panel, ThumbAlreadyDownWhenGameplayBeginsShowsTheJoystick) {
    Start();
    Frame(Engine::InputEvent::PointerDown({200, 700}));
    EnterGamePlay();
    // The ring opens where the thumb is now, not at the original press point of 200, 700.
    Frame(Engine::InputEvent::PointerMove({300, 650}));
    EXPECT_TRUE(BodyShown());
    ExpectNear(RingCentre(), {300, 650});
}

TEST_F(Panel, OnAWorldSpaceCanvasScreenPointsMapToZero) {
    Start();
    // A panel on a world-space canvas cannot map screen points.
    canvas->RenderMode = Engine::CanvasRenderMode::WorldSpace;
    // The mode was switched after Init, so the canvas must be consulted at the time of the call.
    EXPECT_EQ(panel->ScreenPointToAnchoredPosition({200, 700}), glm::vec2(0.0f));
}

} // namespace
