// The small scene helpers: an animator state played for a while on demand, a press that sets an
// animator trigger, a press that puts an effect where the pointer points in the world, and the
// screenshot hot key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/PointerInput.h"
#include "platform/anim/AnimationDriver.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerReader.h"
#include "platform/camera/Camera.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/TempContentRoot.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/services/ScreenCapture.h"
#include "utils/AnimTween.h"
#include "utils/Myscreenshot.h"
#include "utils/TapAnimTrigger.h"
#include "utils/TapFX.h"

namespace {

using namespace Modules::Utils::SceneComponents;

// Builds a controller without transitions: nothing leaves Idle by itself or uses up the Pressed
// trigger, so a test can still read the trigger as set after a press. A parse error is recorded as
// a test failure and gives null.
std::shared_ptr<Engine::AnimatorController> Controller() {
    Engine::ContentErrors errors;
    auto controller = Engine::ParseAnimatorController(R"({"kind": "animator",
        "parameters": [{"name": "Pressed", "type": "trigger"}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Wave", "length": 2}]}]})",
                                                      "test", errors);
    EXPECT_TRUE(controller.has_value()) << errors.Format();
    return controller ? std::make_shared<Engine::AnimatorController>(std::move(*controller)) : nullptr;
}

// A scene at 60 frames per second with animators.
struct SceneHelpers : ::testing::Test {
    SceneHelpers() { scenes.CreateScene("Game", 1); }
    // Adding 0.5 rounds to the nearest whole frame, so a product just under an integer does not
    // lose a tick. Run(0.35) is 21 ticks.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) loop.Tick();
    }
    Engine::Animator& MakeAnimator(Engine::SceneObject& object) {
        auto& animator = object.AddComponent<Engine::Animator>();
        animator.Controller = Controller();
        return animator;
    }

    // The order of these members matters: the loop is built from the scenes and the animation
    // driver from the loop. They are destroyed in reverse, so none outlives what it was built
    // from.
    Engine::SceneManager scenes;
    Engine::Loop loop{scenes};
    Engine::AnimationDriver animation{loop};
    Engine::Log::ScopedCapture log;
};

TEST_F(SceneHelpers, AnimTweenPlaysItsStateFromTheStartAndSwitchesTheAnimatorOffAfterItsTime) {
    Engine::SceneObject& object = scenes.CreateObject("Banner");
    Engine::Animator& animator = MakeAnimator(object);
    // Switched off first, so that finding it enabled later can only come from Do.
    animator.enabled = false;
    auto& tween = object.AddComponent<AnimTween>();
    tween._animator = &animator;
    tween._animKey = "Wave";
    tween._endTime = 0.5f;
    loop.Tick();

    tween.Do();
    EXPECT_TRUE(animator.enabled);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Wave"));
    // The first countdown would end at 0.5 s, which is 0.2 s into the next Run. An animator still
    // enabled after that Run shows that the second Do replaced the countdown.
    Run(0.3);
    tween.Do(); // starts over: the first countdown no longer counts
    Run(0.35);
    EXPECT_TRUE(animator.enabled) << "0.65 s after the first Do, 0.35 s after the second";
    // Wave is 2 s long, so 0.35 s of play is 0.175 in normalized time, and the extra 0.02 allows
    // about two frames. Without a restart it would be near 0.65 / 2 = 0.325.
    EXPECT_LT(animator.GetCurrentStateInfo(0).NormalizedTime, 0.35f / 2.0f + 0.02f)
        << "played from the start";
    // Now 0.55 s after the second Do, past the 0.5 s of _endTime.
    Run(0.2);
    EXPECT_FALSE(animator.enabled);
    EXPECT_TRUE(tween._stopper.IsNull()) << "cleared when done";
}

TEST_F(SceneHelpers, TapAnimTriggerSetsItsTriggerAndFindsAnUnsetAnimatorBelowIt) {
    Engine::SceneObject& button = scenes.CreateObject("Button");
    // The animator must exist before the trigger component is added: the search below the button
    // is already done when AddComponent returns, with no frame run in between.
    Engine::Animator& animator = MakeAnimator(scenes.CreateObject("Look", &button));
    auto& trigger = button.AddComponent<TapAnimTrigger>();
    trigger._triggerKey = "Pressed";
    EXPECT_EQ(trigger._animator.Get(), &animator);
    EXPECT_EQ(log.Count("Animator not set"), 1);

    EXPECT_FALSE(animator.GetBool("Pressed"));
    trigger.OnPointerDown({});
    EXPECT_TRUE(animator.GetBool("Pressed"));

    auto& bare = scenes.CreateObject("Bare").AddComponent<TapAnimTrigger>();
    EXPECT_EQ(bare._animator.Get(), nullptr);
    bare.OnPointerDown({}); // nothing to set, nothing happens
    // One message for each component added without an animator; the press on the bare one adds
    // none.
    EXPECT_EQ(log.Count("Animator not set"), 2);
}

TEST(TapFXPress, PutsTheEffectWhereThePointerMeetsACollider) {
    Engine::SceneManager scenes;
    scenes.CreateScene("Game", 1);
    Engine::Loop loop(scenes);
    Engine::PhysicsWorld physics(loop);
    TempContentRoot root;
    root.Write("templates/spark.json", R"({"kind": "template", "name": "Spark"})");
    // Can stay empty, because the template names no components.
    Engine::ComponentRegistry registry;
    Engine::ContentDatabase content(root.Root(), registry);
    content.SetSceneManager(&scenes);

    Engine::SceneObject& eye = scenes.CreateObject("Eye");
    // TapFX is handed no camera in this test; the tag is what marks this one as the main camera.
    eye.SetTag(Engine::Camera::kMainCameraTag);
    eye.AddComponent<Engine::Camera>(); // looks along +z over a 1080 x 1920 screen
    Engine::SceneObject& wall = scenes.CreateObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    // The box is 1 deep around z = 10, so a ray along +z meets its near face at 10 - 0.5 = 9.5.
    wall.AddComponent<Engine::BoxCollider>().Size = {2.0f, 2.0f, 1.0f};
    auto& fx = scenes.CreateObject("Tapper").AddComponent<TapFX>();
    fx.Effect = Engine::TemplateRef(content.LoadTemplate("templates/spark"), "templates/spark");
    ASSERT_TRUE(fx.Effect);
    // Looks for the template's name among the root objects, where the effect is expected. No frame
    // is ticked in this test, so it must be there as soon as the press returns.
    const auto sparks = [&] {
        std::vector<Engine::SceneObject*> found;
        for (Engine::SceneObject* object : scenes.GetActiveScene()->GetRootObjects())
            if (object->GetName() == "Spark") found.push_back(object);
        return found;
    };

    fx.OnPointerDown({{5.0f, 5.0f}, {5.0f, 5.0f}}); // the corner's ray passes the wall
    EXPECT_TRUE(sparks().empty());
    // Half of 1080 and half of 1920: the screen's centre, whose ray runs straight along +z into
    // the wall.
    fx.OnPointerDown({{540.0f, 960.0f}, {540.0f, 960.0f}});
    ASSERT_EQ(sparks().size(), 1u);
    EXPECT_NEAR(sparks()[0]->GetTransform().GetPosition().z, 9.5f, 1e-3f) << "on the wall's face";
    content.SetSceneManager(nullptr);
}

TEST(Screenshot, TheHotKeyAsksForAFileNamedAfterTheGameTime) {
    EXPECT_EQ(Myscreenshot::FileName(12.5f), "Screenshot-12.5.png");
    // Widened to double, 0.1f would show further digits (0.100000001...), so the shortest form has
    // to be that of the float itself.
    EXPECT_EQ(Myscreenshot::FileName(0.1f), "Screenshot-0.1.png") << "shortest form, like a default print";
    EXPECT_EQ(Myscreenshot::FileName(3.0f), "Screenshot-3.png");

    Engine::SceneManager scenes;
    scenes.CreateScene("Game", 1);
    Engine::Loop loop(scenes);
    Engine::Input input;
    input.AttachTo(loop);
    Modules::UserInput::BindPointerInput(input);
    std::vector<std::string> shots;
    // The handler is global while the lambda refers to the local vector, so it is taken out again
    // before the test ends.
    Engine::ScreenCapture::SetHandler([&](const std::string& name) { shots.push_back(name); });
    scenes.CreateObject("Debug").AddComponent<Myscreenshot>().HotKey = Engine::Key::K;

    loop.Tick();
    // A pushed event takes effect in the next Tick, so each Push is followed by one before the
    // result is checked.
    input.Push(Engine::InputEvent::KeyDown(Engine::Key::J));
    loop.Tick();
    EXPECT_TRUE(shots.empty()) << "another key";
    input.Push(Engine::InputEvent::KeyDown(Engine::Key::K));
    loop.Tick();
    ASSERT_EQ(shots.size(), 1u);
    // Time stands still between ticks, so it still reads as in the frame that asked for the shot.
    EXPECT_EQ(shots[0], Myscreenshot::FileName(Engine::Time::Time()));
    loop.Tick();
    EXPECT_EQ(shots.size(), 1u) << "held, not pressed again";

    // With no handler set, Request only logs, which the capture below then counts.
    Engine::ScreenCapture::SetHandler({});
    Engine::Log::ScopedCapture log;
    Engine::ScreenCapture::Request("Screenshot-1.png");
    EXPECT_EQ(log.Count("no window"), 1) << "headless: logged, nothing written";
    Engine::ScreenCapture::Request("../x.png");
    EXPECT_EQ(log.Count("not a plain file name"), 1);
    // Undoes BindPointerInput while the local input still exists.
    Modules::UserInput::UnbindPointerInput();
}

} // namespace
