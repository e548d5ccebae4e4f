// The screen switchers in their chains: instant steps, the timed slide, pause and animator steps
// holding the lock, interruption by a new show or hide, and the result sound and haptic steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "feedback/SoundController.h"
#include "feedback/VibroSettings.h"
#include "platform/anim/AnimTestSupport.h"
#include "platform/anim/AnimationDriver.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ecs/World.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Haptics.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "ui/ECSUIScreen.h"
#include "ui/PauseButton.h"
#include "ui/switchers/FeedbackSwitchers.h"
#include "ui/switchers/InstantSwitchers.h"
#include "ui/switchers/ScreenFade.h"
#include "ui/switchers/TimedSwitchers.h"

namespace {

using namespace UICoreECS;

// A screen object holding its switchers, a child "Panel" they switch and a world; 60 frames a second.
struct Chains {
    Chains() {
        scenes.CreateScene("Game", 1);
        root = &scenes.CreateObject("Screen");
        root->AddComponent<Engine::RectTransform>();
        screen = &root->AddComponent<ECSUIScreen>();
        panel = &scenes.CreateObject("Panel", root);
        panel->AddComponent<Engine::RectTransform>();
        // The panel starts hidden, so a show chain that reaches its ActiveSwitcher leaves a
        // visible change.
        panel->SetActive(false);
    }
    template <class T> T& Add() { return root->AddComponent<T>(); }
    // Each call adds another component that switches the same panel, so the show and the hide
    // chain can have a step of their own.
    ActiveSwitcher& Active() {
        auto& s = Add<ActiveSwitcher>();
        s._screen = panel;
        return s;
    }
    SleepSwithcer& Sleep(float seconds) {
        auto& s = Add<SleepSwithcer>();
        s._sleepTime = seconds;
        return s;
    }
    // Both chains are set before Init. An empty hide chain is a case of its own: the first
    // switcher of the show chain then does the hiding.
    void Init(ECSUIScreen::Chain show, ECSUIScreen::Chain hide = {}) {
        screen->ShowSwitchersChain(std::move(show));
        screen->HideSwitchersChain(std::move(hide));
        screen->Init(world, world.NewEntity(), 1, 0);
    }
    // Time passes only through these ticks; what a test sees without calling Ticks happened inside
    // Show or Hide itself.
    void Ticks(int frames) {
        for (int i = 0; i < frames; ++i) loop.Tick();
    }

    // The loop is built on the scenes, so they have to be declared before it.
    Engine::SceneManager scenes;
    Engine::Loop loop{scenes};
    Ecs::World world;
    Engine::SceneObject* root = nullptr;
    Engine::SceneObject* panel = nullptr;
    ECSUIScreen* screen = nullptr;
};

TEST(Switchers, ASleepInTheShowChainDelaysTheRestAndHoldsTheLock) {
    Chains c;
    auto& canvasObject = c.scenes.CreateObject("Canvas", c.root);
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    auto& raycaster = canvasObject.AddComponent<Engine::GraphicRaycaster>();
    // Both start disabled, so the canvas step has something to change.
    canvas.SetEnabled(false);
    raycaster.SetEnabled(false);
    auto& canvasSwitch = c.Add<CanvasSwitcher>();
    canvasSwitch._canvas = canvas;
    canvasSwitch._raycaster = raycaster;
    auto& sleep = c.Sleep(0.5f);
    // The order is the point: the canvas step lies before the sleep and must run at once, the
    // panel step lies after it and must wait.
    c.Init({canvasSwitch, sleep, c.Active()});

    c.screen->Show();
    EXPECT_TRUE(canvas.IsEnabled() && raycaster.IsEnabled()) << "the canvas step is instant";
    EXPECT_FALSE(c.panel->ActiveSelf());
    EXPECT_EQ(c.screen->GetLock(), &sleep);
    // At 60 frames a second the 0.5 s delay is 30 frames. The checks stand at 27 and 31 frames, on
    // either side of it, so rounding in the summed time does not matter.
    c.Ticks(27); // 0.45 s
    EXPECT_FALSE(c.panel->ActiveSelf());
    c.Ticks(4); // past 0.5 s
    EXPECT_TRUE(c.panel->ActiveSelf());
    EXPECT_EQ(c.screen->GetLock(), nullptr) << "a finished step releases the lock";
}

TEST(Switchers, AHideDuringTheShowsDelayStopsItsChain) {
    Chains c;
    auto& sleep = c.Sleep(0.5f);
    auto& active = c.Active();
    auto& hideActive = c.Active();
    c.Init({sleep, active}, {hideActive});
    c.screen->Show();
    // 10 frames are about 0.17 s, well inside the 0.5 s delay, so the show is still waiting when
    // Hide is called.
    c.Ticks(10);
    // Without this the panel would be off anyway, and the check after Hide could not tell whether
    // the hide chain ran.
    c.panel->SetActive(true); // something else showed it meanwhile
    c.screen->Hide();
    EXPECT_FALSE(c.panel->ActiveSelf()) << "the hide chain ran";
    EXPECT_EQ(c.screen->GetLock(), nullptr);
    // 70 frames in all, far past the 30 at which the sleep would have ended.
    c.Ticks(60);
    EXPECT_FALSE(c.panel->ActiveSelf()) << "the stopped show never activates the panel";
}

TEST(Switchers, AShowDuringTheHideSlideStopsItPartWay) {
    Chains c;
    auto& hidePoint = c.scenes.CreateObject("HidePoint", c.root).AddComponent<Engine::RectTransform>();
    auto& showPoint = c.scenes.CreateObject("ShowPoint", c.root).AddComponent<Engine::RectTransform>();
    hidePoint.AnchoredPosition = {0.0f, -1200.0f};
    showPoint.AnchoredPosition = {0.0f, 0.0f};
    // One slide serves both chains: a show moves the panel from the hide point to the show point,
    // a hide moves it back.
    auto& slide = c.Add<MoveScreenSwitch>();
    slide._hidepoint = hidePoint.GetTransform();
    slide._showPoint = showPoint.GetTransform();
    slide._screenTransform = c.panel->GetTransform();
    slide._transitionTime = 1.0f;
    auto& hideActive = c.Active();
    auto& showActive = c.Active();
    // The panel is switched on before it slides in, and off only after it has slid out, so it is
    // visible for the whole movement.
    c.Init({showActive, slide}, {slide, hideActive});
    auto* panelRect = c.panel->GetComponent<Engine::RectTransform>();

    c.screen->Show();
    EXPECT_TRUE(c.panel->ActiveSelf());
    EXPECT_EQ(panelRect->AnchoredPosition, glm::vec2(0.0f, -1200.0f)) << "the first step is at t = 0";
    c.Ticks(30);
    // Half of the 1 s slide has passed, so the panel is about half-way between -1200 and 0. One
    // frame covers 20 units on average (1200 / 60), so a tolerance of 25 allows for one frame more
    // or less.
    EXPECT_NEAR(panelRect->AnchoredPosition.y, -600.0f, 25.0f);
    // 70 frames in all, past the 60 of the slide. The comparison is exact, so the last step must
    // land on the show point and not merely near it.
    c.Ticks(40);
    EXPECT_EQ(panelRect->AnchoredPosition, glm::vec2(0.0f, 0.0f)) << "ends exactly at the show point";

    c.screen->Hide();
    c.Ticks(30);
    const float partWay = panelRect->AnchoredPosition.y;
    EXPECT_NEAR(partWay, -600.0f, 25.0f);
    c.screen->Show();
    EXPECT_TRUE(c.panel->ActiveSelf()) << "the stopped hide never deactivated the panel";
    // Long enough for the new show's 60 frames, and also for the 30 the hide had left, after which
    // it would have switched the panel off.
    c.Ticks(70);
    EXPECT_TRUE(c.panel->ActiveSelf());
    EXPECT_EQ(panelRect->AnchoredPosition, glm::vec2(0.0f, 0.0f)) << "the new show slid it in from the hide point";
}

// No case here ticks the loop, so each chain has to reach its end within the Show or Hide call.
TEST(Switchers, InstantEndsPassOnInTheSameFrame) {
    {
        SCOPED_TRACE("a slide without time");
        Chains c;
        auto& slide = c.Add<MoveScreenSwitch>();
        auto& hidePoint = c.scenes.CreateObject("HidePoint");
        auto& showPoint = c.scenes.CreateObject("ShowPoint");
        // The hide point stays where it was created, so only a jump to the show point puts the
        // target at x = 3.
        showPoint.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
        auto& target = c.scenes.CreateObject("Target");
        slide._hidepoint = hidePoint.GetTransform();
        slide._showPoint = showPoint.GetTransform();
        slide._screenTransform = target.GetTransform();
        slide._transitionTime = 0.0f;
        c.Init({slide, c.Active()});
        c.screen->Show();
        EXPECT_EQ(target.GetTransform().GetPosition(), glm::vec3(3.0f, 0.0f, 0.0f));
        EXPECT_TRUE(c.panel->ActiveSelf());
    }
    {
        SCOPED_TRACE("an animator step that does not animate the hide");
        Chains c;
        auto& anim = c.Add<AnimatorScreenSwitch>();
        // The step has no animator assigned; with this flag off the hide passes straight on to the
        // next switcher.
        anim._hideAnim = false;
        // Shown beforehand, so that the hide has something to switch off.
        c.panel->SetActive(true);
        c.Init({}, {anim, c.Active()});
        c.screen->Hide();
        EXPECT_FALSE(c.panel->ActiveSelf());
        EXPECT_EQ(c.screen->GetLock(), nullptr);
    }
    {
        SCOPED_TRACE("no hide chain: the show chain's first switcher hides, alone");
        Chains c;
        auto& other = c.scenes.CreateObject("Other", c.root);
        auto& second = c.Add<ActiveSwitcher>();
        second._screen = &other;
        // No hide chain is given. Hiding falls to the panel's switcher and goes no further, which
        // is why the other object stays on.
        c.Init({c.Active(), second});
        c.screen->Show();
        EXPECT_TRUE(c.panel->ActiveSelf() && other.ActiveSelf());
        c.screen->Hide();
        EXPECT_FALSE(c.panel->ActiveSelf());
        EXPECT_TRUE(other.ActiveSelf());
        EXPECT_TRUE(c.root->ActiveSelf());
    }
}

TEST(Switchers, TheResultSoundPlaysOnShowOnly) {
    Chains c;
    Engine::SceneObject& soundObject = c.scenes.CreateObject("Sound");
    auto& source = c.scenes.CreateObject("Channel", &soundObject).AddComponent<Engine::AudioSource>();
    auto& sound = soundObject.AddComponent<Modules::RP::SoundController>();
    // A single channel, so the clip that was chosen can be read from this one source.
    sound._audioSource.emplace_back(&source);
    sound._levelWin = std::make_shared<Engine::AudioClip>("win", 1.0f);
    // Win and fail get different clips, so picking the wrong one shows up in the name.
    sound._levelFail = std::make_shared<Engine::AudioClip>("fail", 1.0f);
    auto& switcher = c.Add<Modules::RP::SceneComponents::SoundSwitcher>();
    switcher._soundType = Modules::RP::SceneComponents::SoundType::Loose;
    c.Init({switcher, c.Active()});
    // Hide comes first, while the source has no clip yet. With no hide chain it goes to the sound
    // switcher itself, the first of the show chain.
    c.screen->Hide();
    EXPECT_EQ(source.Clip, nullptr) << "hiding plays nothing";
    c.screen->Show();
    ASSERT_NE(source.Clip, nullptr);
    EXPECT_EQ(source.Clip->Name, "fail");
    EXPECT_TRUE(c.panel->ActiveSelf()) << "and the chain goes on";
}

TEST(Switchers, TheHapticStepFollowsTheVibrationSetting) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "vibration on" : "vibration off");
        Chains c;
        // The setting is static, so the value found here is put back at the end of each pass.
        const bool before = Modules::VibroService::VibroSettings::VibroEnabled();
        Modules::VibroService::VibroSettings::SetVibroEnabled(enabled);
        Engine::Haptics::ClearRecord();
        auto& vibro = c.Add<VibroSwitcher>();
        vibro._vibroType = Engine::Haptics::HapticStrength::Heavy;
        c.Init({vibro, c.Active()});
        c.screen->Show();
        // The record was cleared above, so this is the full count: one pulse or none. The chain
        // has to go on in both cases.
        EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::Haptics::HapticStrength::Heavy), enabled ? 1 : 0);
        EXPECT_TRUE(c.panel->ActiveSelf());
        Modules::VibroService::VibroSettings::SetVibroEnabled(before);
    }
}

TEST(Switchers, AnAnimatorStepFadesTheScreenInAndAHideStopsIt) {
    std::ifstream file(std::filesystem::path(RAMPART_SOURCE_DIR) / "content/anim/screen_fade.json");
    std::stringstream json;
    // Reads the project's own animation file, once for both passes. A file that cannot be opened
    // leaves `json` empty.
    json << file.rdbuf();
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "hidden during the fade" : "left to finish");
        Chains c;
        // Driver and tweens are built on the loop of `c`; declared after it, they are destroyed
        // before it.
        Engine::AnimationDriver driver(c.loop);
        Engine::TweenManager tweens(c.loop);
        auto& group = c.Add<Engine::CanvasGroup>();
        auto& animator = c.Add<Engine::Animator>();
        animator.Controller = AnimTest::Controller(json.str());
        // Off at first, so the check after Show proves that the step turned it on.
        animator.SetEnabled(false);
        auto& fade = c.Add<ScreenFade>();
        fade._group = group;
        fade._time = 0.3f;
        auto& step = c.Add<AnimatorScreenSwitch>();
        step._anim = animator;
        step._showAnimKeyword = "Show";
        // The step waits as long as the fade lasts, 0.3 s or 18 frames, before it lets the chain
        // go on.
        step._animTime = 0.3f;
        c.Init({step, c.Active()}, {c.Active()});
        c.screen->Show();
        EXPECT_TRUE(animator.IsEnabled());
        c.Ticks(9); // 0.15 s
        // 9 of 18 frames are half the fade. The wide bounds leave room for the curve and still
        // rule out a fade that has not begun or is already over.
        EXPECT_GT(group.Alpha, 0.2f);
        EXPECT_LT(group.Alpha, 0.8f) << "half-way through the fade";
        EXPECT_FALSE(c.panel->ActiveSelf());
        if (interrupted) {
            c.screen->Hide();
            EXPECT_FALSE(animator.IsEnabled()) << "a stopped animator step turns its animator off";
            // 69 frames in all, far past the 18 after which the panel would have been shown.
            c.Ticks(60);
            EXPECT_FALSE(c.panel->ActiveSelf()) << "the rest of the show chain never runs";
            continue;
        }
        // 29 frames in all, past the 18 of the fade.
        c.Ticks(20);
        EXPECT_FLOAT_EQ(group.Alpha, 1.0f);
        EXPECT_TRUE(c.panel->ActiveSelf()) << "the chain goes on after the animation time";
        EXPECT_FALSE(animator.IsEnabled());
        EXPECT_EQ(c.screen->GetLock(), nullptr);
    }
}

TEST(ScreenCalls, AuthoredShowAndHideCallsRunTheirMethodsAndAMissingOneIsReported) {
    Engine::Log::ScopedCapture log;
    Engine::SceneManager scenes;
    scenes.CreateScene("Game", 1);
    Engine::SceneObject& root = scenes.CreateObject("Screen");
    // The object is off while the components are added and their call lists filled, so the lists
    // are complete when it is activated below.
    root.SetActive(false);
    auto& sound = scenes.CreateObject("Sound").AddComponent<Modules::RP::SoundController>();
    auto& screen = root.AddComponent<ECSUIScreen>();
    auto& pause = root.AddComponent<Modules::RP::UI::SceneComponents::PauseButton>();
    // Two calls are authored, but the second names no existing method, so one listener is left and
    // one error is logged.
    screen._onShowCalls = {{sound, "OnClick"}, {pause, "NoSuchMethod"}};
    screen._onHideCalls = {{sound, "OnLevelFail"}};
    root.SetActive(true);
    EXPECT_EQ(screen.OnShow().GetListenerCount(), 1);
    EXPECT_EQ(screen.OnHide().GetListenerCount(), 1);
    EXPECT_EQ(log.Count("NoSuchMethod"), 1) << "named in the error";
}

TEST(PauseButton, AClickRequestsThePauseOnce) {
    Engine::SceneManager scenes;
    scenes.CreateScene("Game", 1);
    Engine::SceneObject& object = scenes.CreateObject("PauseButton");
    auto& button = object.AddComponent<Engine::Button>();
    auto& pause = object.AddComponent<Modules::RP::UI::SceneComponents::PauseButton>();
    // The button is assigned before Init, which receives only the world and the entity.
    pause._button = button;
    Ecs::World world;
    pause.Init(world, world.NewEntity());
    (void)Engine::Application::TakePauseRequest();
    // A request left over from an earlier test has just been taken and dropped, so the next one
    // can only come from this click.
    button.OnPointerClick(Engine::PointerEventData{});
    EXPECT_TRUE(Engine::Application::TakePauseRequest());
    EXPECT_FALSE(Engine::Application::TakePauseRequest()) << "taken once";
}

} // namespace
