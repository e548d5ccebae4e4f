// Camera switching inside a running game frame: the start-up object assembles the camera group from
// its provider, a request raised between frames is applied in the next frame, and the camera director
// then puts the main camera where the requested virtual camera is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CameraUtilsProvider.h"
#include "camera/Components.h"
#include "core/ecs/EcsStartup.h"
#include "platform/camera/CameraDirector.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"

namespace {

using Modules::CameraUtils::CameraBindings;
using Modules::CameraUtils::CameraUtilsProvider;
using Modules::CameraUtils::SwitchCameraSignal;
using Modules::Root::ECS::EcsStartup;

// Compares by distance with a small tolerance, because the camera's position comes out of float
// arithmetic.
MATCHER_P(NearVec, expected, "") {
    return glm::length(glm::vec3(arg) - glm::vec3(expected)) <= 1e-4f;
}

// The members are initialized in the order written, and the Make functions already use Scenes
// while that happens. Scenes and Scene therefore have to stay above the objects, and Loop above
// the Director that takes it.
struct CameraUtilsFrame : ::testing::Test {
    Engine::SceneManager Scenes;
    Engine::Scene& Scene = Scenes.CreateScene("Game", 1);
    Engine::Loop Loop{Scenes};
    Engine::CameraDirector Director{Loop};
    Engine::Camera& MainCamera = MakeMainCamera();
    Engine::Transform& Archer = MakeObjectAt("Archer", {3.0f, 4.0f, 0.0f}).GetTransform();
    // Overview has the higher priority, 20 against 10, so Chase can go live only if a request
    // disables Overview. Priority alone would never choose it.
    Engine::VirtualCamera& Overview = MakeVirtual("Overview", 20, {0.0f, 30.0f, -30.0f});
    Engine::VirtualCamera& Chase = MakeVirtual("Chase", 10, {0.0f, 0.0f, 0.0f});
    EcsStartup* Startup = nullptr;

    Engine::SceneObject& MakeObjectAt(const std::string& name, glm::vec3 position) {
        Engine::SceneObject& object = Scenes.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object;
    }
    Engine::Camera& MakeMainCamera() {
        Engine::SceneObject& object = Scenes.CreateObject("Main Camera");
        object.SetTag(Engine::Camera::kMainCameraTag);
        return object.AddComponent<Engine::Camera>();
    }
    Engine::VirtualCamera& MakeVirtual(const std::string& name, int priority, glm::vec3 position) {
        auto& camera = MakeObjectAt(name, position).AddComponent<Engine::VirtualCamera>();
        camera.Priority = priority;
        // The offset applies when a camera has a target to follow; without one the camera stays at
        // its own position. The test relies on both.
        camera.FollowOffset = {0.0f, 6.0f, -8.0f};
        return camera;
    }

    void SetUp() override {
        Engine::SceneObject& rig = Scenes.CreateObject("Cameras");
        auto& bindings = rig.AddComponent<CameraBindings>();
        bindings.Cameras = {{0, Chase}, {1, Overview}};
        auto& provider = rig.AddComponent<CameraUtilsProvider>();
        provider._cameraBindings = bindings;

        Engine::SceneObject& host = Scenes.CreateObject("EcsStartup");
        // The host is inactive while the component is added, so the start-up does not run before
        // its providers are set. Activating it below builds the world and systems at once, and the
        // test reads them before the first tick.
        host.SetActive(false);
        Startup = &host.AddComponent<EcsStartup>();
        Startup->_systemProviders = {
            Engine::AnyRef<Engine::Object>(Engine::Ref<Engine::Component>(&provider))};
        host.SetActive(true);
    }
    // A request on an entity of its own, raised between two frames (as a button or a contact would).
    void Request(int id, Engine::Transform* follow, Engine::Transform* lookAt) {
        // Needs the world that SetUp's activation created.
        Ecs::World& world = *Startup->GetWorld();
        auto& signal = world.Get<SwitchCameraSignal>(world.NewEntity());
        signal.CameraId = id;
        signal.Follow = follow;
        signal.LookAt = lookAt;
    }
};

TEST_F(CameraUtilsFrame, SwitchRequestDecidesWhichVirtualCameraDrivesTheMainCamera) {
    ASSERT_NE(Startup->GetSystems(), nullptr);
    // The camera group is the second entry, so the start-up puts one of its own before the
    // provider's.
    EXPECT_EQ(Startup->GetSystems()->Describe()[1], "group CameraUtils");
    EXPECT_EQ(Startup->GetWorld()->GetEntitiesCount(), 2) << "one entity per bound camera";

    Loop.Tick();
    ASSERT_EQ(Director.GetLiveCamera(), &Overview) << "before any request the higher priority wins";

    Request(0, &Archer, &Archer);
    Loop.Tick();
    EXPECT_EQ(Director.GetLiveCamera(), &Chase);
    EXPECT_FALSE(Overview.enabled);
    EXPECT_EQ(Chase.Follow.Get(), &Archer);
    // The archer at (3, 4, 0) plus the follow offset (0, 6, -8) gives (3, 10, -8). The right
    // position after a single tick also shows that the request is applied before the director
    // moves the main camera in that frame.
    EXPECT_THAT(MainCamera.GetTransform().GetPosition(), NearVec(glm::vec3(3.0f, 10.0f, -8.0f)));
    EXPECT_EQ(Startup->GetWorld()->GetEntitiesCount(), 2) << "the request's entity is gone";

    Loop.Tick(); // the request is not applied again
    EXPECT_EQ(Director.GetLiveCamera(), &Chase);

    // With no target to follow, Overview keeps the place it was made at, (0, 30, -30), and the
    // main camera goes there. Chase still has the archer as its target but is disabled.
    Request(1, nullptr, nullptr);
    Loop.Tick();
    EXPECT_EQ(Director.GetLiveCamera(), &Overview);
    EXPECT_FALSE(Chase.enabled);
    EXPECT_THAT(MainCamera.GetTransform().GetPosition(), NearVec(glm::vec3(0.0f, 30.0f, -30.0f)));

    // An unknown id turns every bound camera off, so the director has none to choose and the
    // archer given as target has no effect.
    Request(4, &Archer, nullptr); // no camera has id 4
    Loop.Tick();
    EXPECT_EQ(Director.GetLiveCamera(), nullptr);
    EXPECT_THAT(MainCamera.GetTransform().GetPosition(), NearVec(glm::vec3(0.0f, 30.0f, -30.0f)))
        << "with no live camera the main camera stays where it was";
}

} // namespace
