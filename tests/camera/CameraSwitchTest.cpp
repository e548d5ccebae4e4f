// Camera switching on a small world: binding the scene's cameras to entities and applying switch
// requests (which cameras end up on, with which targets, and what happens to the requests).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "camera/CameraUtilsProvider.h"
#include "camera/Components.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

using Modules::CameraUtils::CameraBindings;
using Modules::CameraUtils::CameraUtilsProvider;
using Modules::CameraUtils::SwitchCameraSignal;
using Modules::CameraUtils::VirtualCamera;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// A component that has nothing to do with cameras. It shows that consuming a request leaves the
// rest of its entity in place.
struct Marker {
    int Value = 0;
};

// The order of the members matters: they are initialized from top to bottom, so Scenes has to
// exist before the objects made from it, and World before the two system lists that take it.
struct CameraSwitching : ::testing::Test {
    Engine::SceneManager Scenes;
    Engine::Scene& Scene = Scenes.CreateScene("Main");
    Engine::SceneObject& Rig = Scenes.CreateObject("Camera Rig");
    CameraBindings& Bindings = Rig.AddComponent<CameraBindings>();
    CameraUtilsProvider& Provider = Rig.AddComponent<CameraUtilsProvider>();
    // No request ever names this target, so a camera that still holds it was not retargeted.
    Engine::Transform& Stale = Scenes.CreateObject("Stale target").GetTransform();
    Engine::Transform& Archer = Scenes.CreateObject("Archer").GetTransform();
    Engine::Transform& Gate = Scenes.CreateObject("Gate").GetTransform();
    Ecs::World World;
    Ecs::Systems Main{World};
    Ecs::Systems EndFrame{World, "EndFrame"};
    // The map is sorted by name, so EnabledCameras returns names in alphabetical order whatever
    // the order of the Bind calls. Expected lists have to be written that way.
    std::map<std::string, Engine::VirtualCamera*> Cameras;

    // A scene camera bound under `id`, with stale targets so that retargeting shows.
    Engine::VirtualCamera& Bind(const std::string& name, int id) {
        auto& camera = Scenes.CreateObject(name).AddComponent<Engine::VirtualCamera>();
        camera.LookAt = Stale;
        camera.Follow = Stale;
        // The tests bind before Start, because the entities for the cameras are made from this
        // list while Main initializes. Ids are not checked for repeats here; several tests share
        // one on purpose.
        Bindings.Cameras.push_back({id, camera});
        Cameras[name] = &camera;
        return camera;
    }
    void Start(bool withBindings = true) {
        // Without this assignment the provider's reference stays empty, which is the state the
        // missing-bindings test needs.
        if (withBindings) Provider._cameraBindings = Bindings;
        Main.Add(Provider.GetSystems(World, EndFrame, Main));
        Main.Init();
    }
    // Raises a request on an entity of its own and returns that entity.
    int Request(int id, Engine::Transform* lookAt, Engine::Transform* follow) {
        const int entity = World.NewEntity();
        // The entity is new, so Get creates the signal on it as well as returning it.
        SwitchCameraSignal& signal = World.Get<SwitchCameraSignal>(entity);
        signal.CameraId = id;
        // A null target is a value of its own: it clears the camera's target and does not mean
        // "leave as is".
        signal.LookAt = lookAt;
        signal.Follow = follow;
        return entity;
    }
    std::vector<std::string> EnabledCameras() const {
        std::vector<std::string> names;
        for (const auto& [name, camera] : Cameras)
            if (camera->enabled) names.push_back(name);
        return names;
    }
    int Requests() { return World.GetPool<SwitchCameraSignal>().Count(); }
};

TEST_F(CameraSwitching, ProviderBuildsTheCameraGroupAndRegistersNothingAtEndOfFrame) {
    Start();
    const auto frame = Main.Describe();
    ASSERT_EQ(frame, std::vector<std::string>{"group CameraUtils"});
    // Rebuild the group on its own to read its members.
    Ecs::World other;
    // A separate world and system lists keep the second group away from the fixture's. This group
    // is never initialized, so only its description is read.
    Ecs::Systems main(other), endFrame(other, "EndFrame");
    auto group = Provider.GetSystems(other, endFrame, main);
    EXPECT_EQ(group->Name(), "CameraUtils");
    const auto members = group->Describe();
    ASSERT_EQ(members.size(), 2u);
    // Only the end of each name is compared. The order counts: cameras are bound to entities
    // before any switch looks for them.
    EXPECT_THAT(members[0], EndsWith("CamerasInitSystem"));
    EXPECT_THAT(members[1], EndsWith("CameraSwitchSystem"));
    EXPECT_TRUE(endFrame.Describe().empty());
}

TEST_F(CameraSwitching, InitBindsEntriesInArrayOrderAndSkipsEntriesWithoutCamera) {
    Bind("Far", 5);
    // An entry with an id but no camera, placed at index 1 between good ones. The warning has to
    // name this index and id, and the entries after it still have to be bound.
    Bindings.Cameras.push_back({9, {}});
    Bind("Near", 2);
    Bind("Twin", 2);
    // The capture has to be open before Start, since the warning is written during initialization.
    Engine::Log::ScopedCapture log;
    Start();

    std::vector<std::pair<int, Engine::VirtualCamera*>> bound;
    for (int entity : World.Filter<Ecs::Inc<VirtualCamera>>()) {
        const VirtualCamera& camera = World.Get<VirtualCamera>(entity);
        bound.emplace_back(camera.id, camera.Camera.Get());
    }
    // Entry 9 leaves no gap and no entity, and the two cameras with id 2 stay separate entities in
    // array order.
    const std::vector<std::pair<int, Engine::VirtualCamera*>> expected{
        {5, Cameras["Far"]}, {2, Cameras["Near"]}, {2, Cameras["Twin"]}};
    EXPECT_EQ(bound, expected);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::Log::Level::Warning);
    EXPECT_THAT(log.Entries()[0].message, HasSubstr("'Camera Rig'"));
    EXPECT_THAT(log.Entries()[0].message, HasSubstr("Cameras[1] (ID 9)"));
}

TEST_F(CameraSwitching, RequestEnablesEveryCameraOfItsIdWithItsTargetsAndDisablesTheRest) {
    Bind("A0", 0);
    Bind("B1", 1);
    Bind("C1", 1);
    Bind("D2", 2);
    Start();
    struct Case {
        int Id;
        std::vector<std::string> Live;
    };
    // The cases run one after another on the same world, so each starts from the cameras the
    // previous one left on. The last case follows two that turn everything off, which proves that
    // disabled cameras can still be found.
    const std::vector<Case> cases{
        {0, {"A0"}}, {1, {"B1", "C1"}}, // a shared id: both cameras on, both with the same targets
        {2, {"D2"}}, {7, {}},           // no camera has the id: all off
        {-1, {}},    {1, {"B1", "C1"}}, // cameras turned off earlier come back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("camera id " + std::to_string(c.Id));
        // Targets set by the previous case would hide a missing write, so all of them go back to
        // Stale first.
        for (auto& [name, camera] : Cameras) {
            camera->LookAt = Stale;
            camera->Follow = Stale;
        }
        Request(c.Id, &Gate, &Archer);
        Main.Run();

        EXPECT_EQ(EnabledCameras(), c.Live);
        for (const auto& [name, camera] : Cameras) {
            const bool live = std::find(c.Live.begin(), c.Live.end(), name) != c.Live.end();
            // Cameras with another id are only disabled; their targets are left alone. For id 1,
            // B1 and C1 get Gate and Archer while A0 and D2 keep Stale.
            EXPECT_EQ(camera->LookAt.Get(), live ? &Gate : &Stale) << name;
            EXPECT_EQ(camera->Follow.Get(), live ? &Archer : &Stale) << name;
        }
        EXPECT_EQ(Requests(), 0);
        // Four entities are the four bound cameras. The request's entity held nothing but the
        // signal, so it goes away with it.
        EXPECT_EQ(World.GetEntitiesCount(), 4) << "the request's entity ceases to exist";
    }
}

TEST_F(CameraSwitching, NoneTargetsClearTheCamerasTargets) {
    Engine::VirtualCamera& camera = Bind("Main", 0);
    Start();
    struct Case {
        const char* Name;
        Engine::Transform* LookAt;
        Engine::Transform* Follow;
    };
    const std::vector<Case> cases{
        {"look-at none, follow set", nullptr, &Archer},
        {"look-at set, follow none", &Gate, nullptr},
        {"both none", nullptr, nullptr},
        {"both set", &Gate, &Archer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Stale targets before each request make a skipped null visible: the camera would then
        // still point at Stale instead of at nothing.
        camera.LookAt = Stale;
        camera.Follow = Stale;
        Request(0, c.LookAt, c.Follow);
        Main.Run();
        EXPECT_TRUE(camera.enabled);
        EXPECT_EQ(camera.LookAt.Get(), c.LookAt);
        EXPECT_EQ(camera.Follow.Get(), c.Follow);
    }
}

TEST_F(CameraSwitching, SeveralRequestsInOneFrameAreAppliedInOrderAndTheLastDecides) {
    Bind("Zero", 0);
    Bind("One", 1);
    Start();
    Request(1, &Gate, nullptr);
    Request(0, nullptr, &Archer);
    // The third request sits on an entity that also holds a Marker. Its LookAt is not set, so it
    // stays none. In order, One gets Gate as look-at, Zero gets Archer to follow, then One is
    // turned on again with Gate to follow and its look-at cleared.
    const int carrier = World.NewEntity();
    World.Get<Marker>(carrier).Value = 42;
    World.Get<SwitchCameraSignal>(carrier).CameraId = 1;
    World.Get<SwitchCameraSignal>(carrier).Follow = Gate;
    Main.Run();

    EXPECT_EQ(EnabledCameras(), std::vector<std::string>{"One"});
    EXPECT_EQ(Cameras["One"]->Follow.Get(), &Gate);
    EXPECT_EQ(Cameras["One"]->LookAt.Get(), nullptr) << "the last request's none look-at";
    EXPECT_EQ(Cameras["Zero"]->Follow.Get(), &Archer) << "the earlier request was applied before it";
    EXPECT_EQ(Requests(), 0);
    ASSERT_TRUE(World.IsAlive(carrier)) << "an entity with other components keeps them";
    EXPECT_EQ(World.Get<Marker>(carrier).Value, 42);
    // Two cameras and the carrier remain; the entities of the first two requests are gone.
    EXPECT_EQ(World.GetEntitiesCount(), 3);

    Main.Run(); // nothing pending: nothing changes
    EXPECT_EQ(EnabledCameras(), std::vector<std::string>{"One"});
}

TEST_F(CameraSwitching, DestroyedCameraIsSkippedAndNamedWhenRequested) {
    Bind("Gone", 0);
    Bind("Kept", 1);
    Start();
    // The camera is destroyed after Start, so its entity already exists and now holds a dead
    // reference.
    Scenes.DestroyImmediate(Cameras["Gone"]->GetSceneObject());
    // EnabledCameras reads through every pointer in the map, so the destroyed camera has to leave
    // it before the next call.
    Cameras.erase("Gone");
    {
        Engine::Log::ScopedCapture log;
        Request(0, nullptr, &Archer);
        Main.Run();
        // Kept is off as well: a request turns off the cameras of other ids even when its own
        // camera no longer exists.
        EXPECT_EQ(EnabledCameras(), std::vector<std::string>{});
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_THAT(log.Entries()[0].message, HasSubstr("id 0"));
        EXPECT_EQ(Requests(), 0);
    }
    Engine::Log::ScopedCapture log;
    Request(1, nullptr, &Archer);
    Main.Run();
    EXPECT_EQ(EnabledCameras(), std::vector<std::string>{"Kept"});
    EXPECT_TRUE(log.Entries().empty()) << "the dead camera is only named when its id is requested";
}

TEST_F(CameraSwitching, MissingBindingsAreReportedAndRequestsAreConsumedWithoutEffect) {
    Engine::VirtualCamera& loose = Scenes.CreateObject("Loose").AddComponent<Engine::VirtualCamera>();
    Engine::Log::ScopedCapture log;
    Start(/*withBindings=*/false);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::Log::Level::Error);
    EXPECT_THAT(log.Entries()[0].message, HasSubstr("_cameraBindings"));

    Request(0, nullptr, &Archer);
    Main.Run();
    // Nothing was bound and the request was consumed, so the world is empty. Requests must not
    // pile up when the bindings are missing.
    EXPECT_EQ(World.GetEntitiesCount(), 0);
    EXPECT_TRUE(loose.enabled) << "a camera that is not bound is never touched";
    EXPECT_EQ(loose.Follow.Get(), nullptr);
}

} // namespace
