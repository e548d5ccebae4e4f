// The motion demo level, booted from the real content the way the game opens a level: its tween
// steps, animator clip events and virtual cameras behave as authored, frame by frame at 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "app/lib/Runtime.h"
#include "camera/CameraBindings.h"
#include "camera/Components.h"
#include "core/app/SceneLoading.h"
#include "core/ecs/EcsStartup.h"
#include "platform/anim/Animator.h"
#include "platform/anim/EventCounter.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenPlayer.h"

namespace {

using Modules::CameraUtils::CameraBindings;
using Modules::CameraUtils::CameraIDEntry;
using Modules::CameraUtils::SwitchCameraSignal;
using Modules::Root::ECS::EcsStartup;

constexpr float kFrame = 1.0f / 60.0f;

std::string ContentRoot() {
    return std::string(RAMPART_SOURCE_DIR) + "/content";
}

float Distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b);
}

// Frames of 1/60 s until `seconds` have passed (the demo's times are whole frames).
int FramesFor(float seconds) {
    return static_cast<int>(std::lround(seconds / kFrame));
}

// Boots the app as a player would, waits for the game scene, then opens the demo level through the
// scene loader the game uses; the level is built in the first frame the test runs.
class MotionDemo : public testing::Test {
protected:
    void SetUp() override {
        App::RunOptions options;
        options.ContentRoot = ContentRoot();
        options.InMemoryStore = true;
        Runtime = std::make_unique<App::Runtime>(options);
        ASSERT_TRUE(Runtime->Boot());
        for (int i = 0; i < 240 && !Runtime->GetScenes().GetSceneByName("Game"); ++i) Runtime->Frame();
        ASSERT_NE(Runtime->GetScenes().GetSceneByName("Game"), nullptr);
        ASSERT_NE(Modules::App::GetSceneLoader(), nullptr);
        ASSERT_TRUE(Modules::App::GetSceneLoader()->LoadScene("MotionDemo"));
        Runtime->Frame();
        ASSERT_NE(Runtime->GetScenes().GetSceneByName("MotionDemo"), nullptr);
        ASSERT_EQ(Runtime->GetScenes().GetSceneByName("Game"), nullptr)
            << "the level replaces the game scene";
    }

    Engine::SceneObject& Object(const std::string& path) {
        Engine::Scene* scene = Runtime->GetScenes().GetSceneByName("MotionDemo");
        for (Engine::SceneObject* root : scene->GetRootObjects()) {
            const std::size_t slash = path.find('/');
            if (root->GetName() != path.substr(0, slash)) continue;
            Engine::SceneObject* found =
                slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
            if (found) return *found;
        }
        ADD_FAILURE() << "no object " << path << " in the demo";
        throw std::runtime_error("missing demo object");
    }

    // Frames run since the demo was built (the first one built it).
    int _frames = 1;
    void RunUntil(int frame) {
        for (; _frames < frame; ++_frames) Runtime->Frame();
    }

    std::unique_ptr<App::Runtime> Runtime;
};

TEST_F(MotionDemo, TweenStepsReachTheirAuthoredPlacementsAtTheirAuthoredTimes) {
    Engine::SceneObject& mover = Object("Mover");
    const Engine::TweenPlayer* player = mover.GetComponent<Engine::TweenPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->IsPlaying());
    const glm::vec3 startScale = mover.GetTransform().GetLocalScale();

    // The end of every step, and where each move leaves the object.
    float time = 0.0f;
    int moves = 0;
    for (const Engine::TweenStep& step : player->Steps) {
        time += step.Delay + step.Duration;
        if (step.Type != Engine::TweenStepType::Move) continue;
        ++moves;
        SCOPED_TRACE("move ending at " + std::to_string(time) + " s");
        RunUntil(FramesFor(time) - 1);
        EXPECT_GT(Distance(mover.GetTransform().GetPosition(), step.Value), 1e-4f) << "one frame early";
        RunUntil(FramesFor(time));
        EXPECT_LT(Distance(mover.GetTransform().GetPosition(), step.Value), 1e-4f);
    }
    ASSERT_GE(moves, 2) << "the demo moves the object at least twice";
    EXPECT_NEAR(time, player->GetLoopDuration(), 1e-5f);

    RunUntil(FramesFor(time) - 1);
    EXPECT_TRUE(player->IsPlaying());
    RunUntil(FramesFor(time));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetCompletedLoops(), 1);
    EXPECT_LT(Distance(mover.GetTransform().GetLocalScale(), startScale), 1e-4f) << "the punch springs back";
    EXPECT_LT(Distance(mover.GetTransform().GetPosition(), player->Steps[2].Value), 1e-4f)
        << "the punch does not move the object";
}

TEST_F(MotionDemo, ClipEventsCallTheCounterEachPassUntilTheAnimatorRests) {
    Engine::SceneObject& drummer = Object("Drummer");
    Engine::Animator* animator = drummer.GetComponent<Engine::Animator>();
    const Engine::EventCounter* counter = drummer.GetComponent<Engine::EventCounter>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(animator->Controller, nullptr) << "the controller comes from anim/demo";
    EXPECT_EQ(animator->Controller->GetAddress(), "anim/demo");

    // The playing state's one clip event, as authored.
    const Engine::AnimatorStateInfo playing = animator->GetCurrentStateInfo();
    const Engine::AnimatorController::Layer& layer = animator->Controller->GetLayer(0);
    const int stateIndex = animator->Controller->FindState(0, playing.Name);
    ASSERT_GE(stateIndex, 0);
    const Engine::AnimatorController::State& state = layer.States[static_cast<std::size_t>(stateIndex)];
    ASSERT_TRUE(state.Loop);
    ASSERT_EQ(state.Events.size(), 1u);
    EXPECT_EQ(state.Events[0].Method, "Count");
    // Events due within `seconds` of playback: one per pass, at the event's share of the state's length.
    const auto due = [&](float seconds) {
        return static_cast<int>(std::floor(seconds / state.Length - state.Events[0].Time)) + 1;
    };

    // Checkpoints a few frames away from any event time, so the count cannot depend on rounding.
    for (int frame : {5, 40, 100, 130}) {
        RunUntil(frame);
        EXPECT_EQ(counter->GetCount(), std::max(0, due(frame * kFrame))) << "after frame " << frame;
    }
    EXPECT_GE(counter->GetCount(), 3);

    animator->SetTrigger("Rest");
    Runtime->Frame();
    const int rested = counter->GetCount();
    EXPECT_EQ(animator->GetCurrentStateInfo().Name, "Rest");
    Runtime->Frames(FramesFor(2.0f * static_cast<float>(state.Length)));
    EXPECT_EQ(counter->GetCount(), rested) << "the resting state has no event";
}

TEST_F(MotionDemo, TheHigherPriorityCameraDrivesTheMainCameraUntilASwitchRequest) {
    Engine::Camera* main = Engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(&main->GetSceneObject(), &Object("Main Camera"));
    const CameraBindings* bindings = Object("Cameras").GetComponent<CameraBindings>();
    ASSERT_NE(bindings, nullptr);
    ASSERT_EQ(bindings->Cameras.size(), 2u);
    for (const CameraIDEntry& entry : bindings->Cameras) ASSERT_NE(entry.Camera.Get(), nullptr);
    const auto byPriority = [](const CameraIDEntry& a, const CameraIDEntry& b) {
        return a.Camera->Priority < b.Camera->Priority;
    };
    const CameraIDEntry low =
        *std::min_element(bindings->Cameras.begin(), bindings->Cameras.end(), byPriority);
    const CameraIDEntry high =
        *std::max_element(bindings->Cameras.begin(), bindings->Cameras.end(), byPriority);
    ASSERT_NE(low.Camera->Priority, high.Camera->Priority);
    const Engine::VirtualCamera& closeUp = *high.Camera;
    const Engine::VirtualCamera& wide = *low.Camera;

    // The close-up follows the tweened object: its offset from the object, wherever the tween has it.
    RunUntil(20);
    ASSERT_TRUE(closeUp.Follow.IsAlive());
    const glm::vec3 followed = closeUp.Follow->GetPosition() + closeUp.FollowOffset;
    EXPECT_LT(Distance(closeUp.GetTransform().GetPosition(), followed), 1e-4f);
    EXPECT_LT(Distance(main->GetTransform().GetPosition(), followed), 1e-4f);
    EXPECT_FLOAT_EQ(main->FieldOfView, closeUp.FieldOfView);
    EXPECT_EQ(closeUp.Follow.Get(), &Object("Mover").GetTransform());

    // A switch request raised on the world between frames is applied in the next one.
    EcsStartup* startup = Runtime->GetScenes().FindObjectOfType<EcsStartup>();
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(startup->GetWorld(), nullptr);
    Ecs::World& world = *startup->GetWorld();
    world.Get<SwitchCameraSignal>(world.NewEntity()).CameraId = low.ID;
    Runtime->Frame();
    EXPECT_FALSE(closeUp.IsEnabled());
    EXPECT_TRUE(wide.IsEnabled());
    EXPECT_LT(Distance(main->GetTransform().GetPosition(), wide.GetTransform().GetPosition()), 1e-4f);
    EXPECT_LT(glm::length(main->GetTransform().GetRotation() * glm::vec3(0, 0, 1) -
                          wide.GetTransform().GetRotation() * glm::vec3(0, 0, 1)),
              1e-4f);
    EXPECT_FLOAT_EQ(main->FieldOfView, wide.FieldOfView);

    // It stays there while the object moves on.
    const glm::vec3 widePosition = wide.GetTransform().GetPosition();
    Runtime->Frames(30);
    EXPECT_LT(Distance(main->GetTransform().GetPosition(), widePosition), 1e-4f);
}

} // namespace
