// Virtual cameras: which one is live, following and looking with damping, and the director.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraTestSupport.h"
#include "platform/camera/CameraDirector.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Rotation.h"
#include "platform/scene/SceneManager.h"

namespace {

using Engine::Camera;
using Engine::VirtualCamera;

using CameraTestSupport::NearVec;

// Members are initialised in declaration order, and each of Scene, FrameLoop and Director is built
// from an earlier one, so they must not be reordered. The director is attached to the loop here,
// which is why the tests tick frames and do not call Update themselves.
struct DirectorRig {
    DirectorRig() : Scene(Scenes.CreateScene("Main")), FrameLoop(Scenes, Config()), Director(FrameLoop) {
        Engine::SceneObject& object = Scenes.CreateObject("Main Camera");
        object.SetTag(Camera::kMainCameraTag);
        MainCamera = &object.AddComponent<Camera>();
    }
    // Tests that count frames rely on the 1/60 second frame: 120 ticks are two seconds.
    static Engine::ClockConfig Config() {
        Engine::ClockConfig config;
        config.FrameTime = 1.0 / 60.0;
        config.FixedDeltaTime = 1.0;
        return config;
    }
    // Priority is set only after the component has been added, so a camera first exists with its
    // default priority. Nothing ticks in between.
    VirtualCamera& MakeVirtual(const std::string& name, int priority, glm::vec3 position = glm::vec3(0.0f)) {
        Engine::SceneObject& object = Scenes.CreateObject(name);
        object.GetTransform().SetPosition(position);
        VirtualCamera& camera = object.AddComponent<VirtualCamera>();
        camera.Priority = priority;
        return camera;
    }
    // Runs whole frames (Loop::Tick takes a frame length, not a count).
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop.Tick();
    }
    Engine::Transform& MakeTarget(glm::vec3 position) {
        Engine::SceneObject& object = Scenes.CreateObject("Target");
        object.GetTransform().SetPosition(position);
        return object.GetTransform();
    }

    Engine::SceneManager Scenes;
    Engine::Scene& Scene;
    Engine::Loop FrameLoop;
    Engine::CameraDirector Director;
    Camera* MainCamera = nullptr;
};

TEST(VirtualCameras, TheLiveOneIsTheHighestPriorityEnabledOneAndTiesGoToTheLatest) {
    DirectorRig rig;
    // Every camera gets its own position, so the main camera's position shows which one is driving
    // it.
    VirtualCamera& a = rig.MakeVirtual("A", 10, {1.0f, 0.0f, 0.0f});
    VirtualCamera& b = rig.MakeVirtual("B", 10, {2.0f, 0.0f, 0.0f});
    VirtualCamera& c = rig.MakeVirtual("C", 5, {3.0f, 0.0f, 0.0f});
    c.FieldOfView = 40.0f;
    struct Step {
        const char* Name;
        std::function<void()> Change;
        VirtualCamera* Live;
    };
    // Each change applies on top of the earlier ones. When A returns to priority 10 it ties with B
    // again, but now A was enabled later, so the tie goes the other way than in the first step.
    const Step steps[] = {
        {"equal priorities: enabled later wins", [] {}, &b},
        {"raised priority", [&] { a.Priority = 20; }, &a},
        {"disabled", [&] { a.enabled = false; }, &b},
        {"re-enabled at the same priority as B", [&] { a.Priority = 10, a.enabled = true; }, &a},
        {"object deactivated", [&] { a.GetSceneObject().SetActive(false); }, &b},
        {"low priority alone", [&] { b.enabled = false; }, &c},
        {"none left", [&] { c.enabled = false; }, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Change();
        rig.Tick();
        // The live camera is asked for twice, directly from the scenes and from the director after
        // its tick, and both answers must agree.
        EXPECT_EQ(VirtualCamera::GetLive(rig.Scenes), step.Live);
        EXPECT_EQ(rig.Director.GetLiveCamera(), step.Live);
        if (step.Live) {
            // Exact equality holds because the pose is copied over without damping on the main
            // camera's side.
            EXPECT_EQ(rig.MainCamera->GetTransform().GetPosition(), step.Live->GetTransform().GetPosition());
            EXPECT_EQ(rig.MainCamera->FieldOfView, step.Live->FieldOfView);
        }
    }
    // With no live camera the main camera stays where the last one left it.
    EXPECT_EQ(rig.MainCamera->GetTransform().GetPosition(), c.GetTransform().GetPosition());
}

TEST(VirtualCameras, FollowingSnapsFirstThenDampsIndependentlyOfFrameRate) {
    // Calls Update directly, without a loop, so that the frame length can be chosen freely. There
    // is no main camera in this scene: the damped position is read from the virtual camera's own
    // transform.
    auto run = [](double frameTime, int frames) {
        Engine::SceneManager scenes;
        scenes.CreateScene("Main");
        Engine::SceneObject& target = scenes.CreateObject("Target");
        Engine::SceneObject& object = scenes.CreateObject("Virtual");
        VirtualCamera& camera = object.AddComponent<VirtualCamera>();
        camera.Follow = &target.GetTransform();
        camera.FollowOffset = {0.0f, 5.0f, -10.0f};
        camera.Damping = 0.5f;
        Engine::CameraDirector director(scenes);
        // The first update has no earlier pose to damp from, so it must land on the offset at
        // once, the target being at the origin.
        director.Update(static_cast<float>(frameTime));
        EXPECT_THAT(object.GetTransform().GetPosition(), NearVec(glm::vec3(0.0f, 5.0f, -10.0f), 1e-6f));
        // Opens a gap of 10 units along x for the damped updates to close.
        target.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        for (int i = 0; i < frames; ++i) director.Update(static_cast<float>(frameTime));
        return object.GetTransform().GetPosition();
    };
    // After one time constant about 63% of the gap is closed, at 60 or at 30 frames per second.
    const float expectedX = 10.0f * (1.0f - std::exp(-1.0f));
    // 30 frames of 1/60 and 15 of 1/30 both last 0.5 seconds, equal to Damping. If a step keeps
    // exp(-dt / 0.5) of the gap, either run keeps exp(-1) in total, leaving x near 6.32. A fixed
    // fraction per frame would make the two runs differ.
    EXPECT_THAT(run(1.0 / 60.0, 30), NearVec(glm::vec3(expectedX, 5.0f, -10.0f), 1e-3f));
    EXPECT_THAT(run(1.0 / 30.0, 15), NearVec(glm::vec3(expectedX, 5.0f, -10.0f), 1e-3f));
}

TEST(VirtualCameras, LookAtTurnsTowardTheTargetWithItsOwnDamping) {
    DirectorRig rig;
    Engine::Transform& target = rig.MakeTarget({0.0f, 0.0f, 10.0f});
    VirtualCamera& camera = rig.MakeVirtual("V", 10);
    camera.LookAt = &target;
    camera.LookAtDamping = 0.25f;
    rig.Tick();
    EXPECT_THAT(rig.MainCamera->GetTransform().Forward(), NearVec(glm::vec3(0.0f, 0.0f, 1.0f), 1e-5f));
    // Asks for a 90 degree turn, from +z to +x.
    target.SetPosition({10.0f, 0.0f, 0.0f});
    rig.Tick();
    const glm::vec3 partway = rig.MainCamera->GetTransform().Forward();
    // One frame is 1/60 second against a time constant of 0.25, which closes about 6% of the turn,
    // or some 6 degrees.
    EXPECT_GT(partway.x, 0.01f); // turning, but not there yet
    EXPECT_GT(partway.z, 0.5f);
    // Two seconds are eight time constants. What remains, exp(-8) of 90 degrees, is about 0.0005
    // radians and fits the tolerance below.
    rig.Tick(120);
    EXPECT_THAT(rig.MainCamera->GetTransform().Forward(), NearVec(glm::vec3(1.0f, 0.0f, 0.0f), 1e-3f));
}

TEST(VirtualCameras, TheDirectorRunsAfterLateUpdateAndAReEnabledCameraSnaps) {
    DirectorRig rig;
    Engine::Transform& target = rig.MakeTarget({0.0f, 0.0f, 0.0f});
    // Moves the target one unit in each frame's LateUpdate, which makes the order visible: a
    // director running earlier would place the camera at x = 0 after the first tick instead of 1.
    struct Mover : Engine::Component {
        void LateUpdate() override { GetTransform().Translate({1.0f, 0.0f, 0.0f}, Engine::Space::World); }
    };
    target.GetSceneObject()->AddComponent<Mover>();
    VirtualCamera& camera = rig.MakeVirtual("V", 10);
    camera.Follow = &target;
    camera.FollowOffset = {0.0f, 2.0f, 0.0f};
    camera.Damping = 1.0f;
    rig.Tick(); // snaps to the target after it moved this frame
    EXPECT_THAT(rig.MainCamera->GetTransform().GetPosition(), NearVec(glm::vec3(1.0f, 2.0f, 0.0f), 1e-5f));
    rig.Tick(5);
    // Six frames have passed and the target is at x = 6; with a damping of a whole second the
    // camera must still be well short of it.
    EXPECT_LT(rig.MainCamera->GetTransform().GetPosition().x, 5.0f); // lagging behind
    // Switching off and on with no tick between must still discard the damped state. The next tick
    // is the seventh, so a snap gives x = 7.
    camera.enabled = false;
    camera.enabled = true;
    rig.Tick();
    EXPECT_THAT(rig.MainCamera->GetTransform().GetPosition(), NearVec(glm::vec3(7.0f, 2.0f, 0.0f), 1e-4f));
}

TEST(VirtualCameras, ADestroyedFollowTargetLeavesTheCameraWhereItIs) {
    DirectorRig rig;
    Engine::Transform& target = rig.MakeTarget({4.0f, 0.0f, 0.0f});
    VirtualCamera& camera = rig.MakeVirtual("V", 10);
    camera.Follow = &target;
    camera.LookAt = &target;
    camera.FollowOffset = {0.0f, 0.0f, -3.0f};
    rig.Tick();
    // From here on the target reference dangles and must not be used; the virtual camera has to
    // notice by itself that Follow and LookAt are gone.
    Engine::DestroyImmediate(*target.GetSceneObject());
    rig.Tick(3);
    // The first tick snapped to (4,0,0) + (0,0,-3). Later frames must keep that pose and not treat
    // the lost target as one at the origin.
    EXPECT_THAT(rig.MainCamera->GetTransform().GetPosition(), NearVec(glm::vec3(4.0f, 0.0f, -3.0f), 1e-5f));
    EXPECT_THAT(rig.MainCamera->GetTransform().Forward(), NearVec(glm::vec3(0.0f, 0.0f, 1.0f), 1e-5f));
}

} // namespace
