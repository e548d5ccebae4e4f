/*
 * Checks navigation without a baked mesh: how agents walk under the free backend, and which calls
 * the navigation layer passes to whatever backend is current. The walking tests build a World,
 * place agents in it and advance a loop with a fixed frame time, so positions can be computed
 * exactly per frame. The backend tests put a recording backend in place and compare its whole call
 * list, which makes the order of calls part of the contract. The current backend is process-wide
 * state, so a test that sets one resets it to null before the recorder goes away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/FreeNavBackend.h"
#include "platform/nav/NavDriver.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

using Engine::NavMeshAgent;

// Seconds per tick. An agent at speed 2 therefore covers 0.04 units in each frame.
constexpr float kFrame = 0.02f;

Engine::ClockConfig Frames() {
    Engine::ClockConfig config;
    config.FrameTime = kFrame;
    return config;
}

// A scene with a running loop and the navigation driver attached. It sets no backend, so agents
// walk under the free one unless a test switches.
struct World {
    World() : Scene(Manager.CreateScene("Main", 1)), FrameLoop(Manager, Frames()), Driver(FrameLoop) {}

    // The position is set before the component is added, so the agent joins navigation where it is
    // meant to stand.
    NavMeshAgent& Agent(glm::vec3 at, float speed = 2.0f) {
        Engine::SceneObject& object = Manager.CreateObject("Agent");
        object.GetTransform().SetPosition(at);
        auto& agent = object.AddComponent<NavMeshAgent>();
        agent.Speed = speed;
        return agent;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop.Tick();
    }

    // The declaration order matters: members are built in this order, and the scene and the loop
    // need the manager while the driver needs the loop. Destruction runs the other way round.
    Engine::SceneManager Manager;
    Engine::Scene& Scene;
    Engine::Loop FrameLoop;
    Engine::NavDriver Driver;
};

glm::vec3 PositionOf(const NavMeshAgent& agent) {
    return agent.GetTransform().GetPosition();
}

TEST(FreeNavigation, AgentWalksStraightAtItsSpeedAndStopsAtTheStoppingDistance) {
    struct Case {
        const char* Name;
        glm::vec3 From, To;
        float Speed, Stop;
    };
    // Worked through: the flat case covers 5 units in steps of 0.04, so 125 frames; stopping short
    // covers 8.5 of 10 units in steps of 0.1, so 85; uphill covers 2.75 in steps of 0.02, so 138
    // with a half step at the end; the last case needs none.
    const Case cases[] = {
        {"flat, exact arrival", {0, 0, 0}, {3, 0, 4}, 2.0f, 0.0f},
        {"stops short", {1, 0, -2}, {1, 0, 8}, 5.0f, 1.5f},
        {"uphill", {0, 0, 0}, {0, 3, 0}, 1.0f, 0.25f},
        {"already within stopping distance", {0, 0, 0}, {0.5f, 0, 0}, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World w;
        NavMeshAgent& agent = w.Agent(c.From, c.Speed);
        agent.StoppingDistance = c.Stop;
        ASSERT_TRUE(agent.IsOnNavMesh());
        ASSERT_TRUE(agent.SetDestination(c.To));
        EXPECT_TRUE(agent.HasPath());
        EXPECT_EQ(agent.GetDestination(), c.To);

        const float length = glm::length(c.To - c.From);
        const glm::vec3 direction = (c.To - c.From) / length;
        const float travel = std::max(0.0f, length - c.Stop);
        // The small subtraction keeps float noise from adding a frame, such as 125.00001 rounding
        // up to 126. Zero travel still gives 0.
        const int frames = static_cast<int>(std::ceil(travel / (c.Speed * kFrame) - 1e-4f));
        // Five frames beyond arrival prove that the agent stays put and its velocity drops to
        // zero.
        for (int frame = 1; frame <= frames + 5; ++frame) {
            w.Tick();
            const float walked = std::min(travel, c.Speed * kFrame * static_cast<float>(frame));
            const glm::vec3 expected = c.From + direction * walked;
            ASSERT_LT(glm::length(PositionOf(agent) - expected), 1e-4f) << "frame " << frame;
            // The remaining distance is measured to the destination, not to the stopping point, so
            // the uphill case ends at 0.25 rather than 0.
            EXPECT_NEAR(agent.GetRemainingDistance(), length - walked, 1e-4f);
            const bool moved = frame <= frames;
            // The last frame covers only what is left. Uphill that is 2.75 - 0.02 * 137 = 0.01,
            // which makes the reported velocity 0.5 instead of 1.
            const float lastStep =
                frame == frames ? travel - c.Speed * kFrame * (frames - 1) : c.Speed * kFrame;
            EXPECT_NEAR(glm::length(agent.GetVelocity()), moved ? lastStep / kFrame : 0.0f, 1e-3f);
        }
        EXPECT_TRUE(agent.HasPath()); // arrival keeps the path; the agent just stands
    }
}

TEST(FreeNavigation, AgentFacesWhereItWalksHorizontally) {
    World w;
    NavMeshAgent& agent = w.Agent({0, 0, 0});
    // The target lies 2 units up, yet the agent is expected to turn only about the vertical axis,
    // so forward.y stays 0.
    agent.SetDestination({-4.0f, 2.0f, 0.0f});
    w.Tick();
    const glm::vec3 forward = agent.GetTransform().Forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);

    // With UpdateRotation off the object keeps its initial forward, +z, although it walks towards
    // -x.
    NavMeshAgent& fixed = w.Agent({0, 0, 0});
    fixed.UpdateRotation = false;
    fixed.SetDestination({-4.0f, 0.0f, 0.0f});
    w.Tick();
    EXPECT_NEAR(fixed.GetTransform().Forward().z, 1.0f, 1e-6f);
}

TEST(FreeNavigation, StoppedResetAndWarpedAgentsDoNotWalk) {
    World w;
    NavMeshAgent& agent = w.Agent({0, 0, 0});
    agent.SetDestination({10, 0, 0});
    w.Tick();
    const glm::vec3 after = PositionOf(agent);
    ASSERT_GT(after.x, 0.0f);

    // Stopping is a pause: the path survives, and clearing the flag resumes the walk without a new
    // destination.
    agent.IsStopped = true;
    w.Tick(3);
    EXPECT_EQ(PositionOf(agent), after);
    EXPECT_EQ(agent.GetVelocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent.HasPath());
    agent.IsStopped = false;
    w.Tick();
    EXPECT_GT(PositionOf(agent).x, after.x);

    agent.ResetPath();
    const glm::vec3 reset = PositionOf(agent);
    w.Tick(3);
    EXPECT_EQ(PositionOf(agent), reset);
    EXPECT_FALSE(agent.HasPath());

    // Sets a fresh path so that the warp has one to drop; without it the HasPath check below would
    // prove nothing.
    agent.SetDestination({10, 0, 0});
    ASSERT_TRUE(agent.Warp({0, 0, 5}));
    EXPECT_EQ(PositionOf(agent), glm::vec3(0, 0, 5));
    EXPECT_FALSE(agent.HasPath());
    w.Tick(3);
    EXPECT_EQ(PositionOf(agent), glm::vec3(0, 0, 5));
}

TEST(FreeNavigation, DisabledAgentLeavesItsObjectFreeAndRefusesDestinations) {
    Engine::Log::ScopedCapture capture;
    World w;
    NavMeshAgent& agent = w.Agent({0, 0, 0});
    agent.SetDestination({10, 0, 0});
    w.Tick();
    // Disabling takes effect at once, before any tick: the agent is off the mesh and its path is
    // gone.
    agent.enabled = false;
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());

    // The game moves the object itself (climbing); the agent does not interfere.
    agent.GetTransform().SetPosition({0, 5, 0});
    w.Tick(5);
    EXPECT_EQ(PositionOf(agent), glm::vec3(0, 5, 0));
    // A disabled agent refuses the destination and logs one message about it; a refused warp
    // leaves the position alone.
    EXPECT_FALSE(agent.SetDestination({1, 1, 1}));
    EXPECT_EQ(capture.Count("SetDestination"), 1);
    EXPECT_FALSE(agent.Warp({2, 2, 2}));
    EXPECT_EQ(PositionOf(agent), glm::vec3(0, 5, 0));

    agent.enabled = true; // back on the surface where it stands, without a path
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    w.Tick(3);
    EXPECT_EQ(PositionOf(agent), glm::vec3(0, 5, 0));
    EXPECT_TRUE(agent.SetDestination({0, 5, 1}));
    w.Tick();
    EXPECT_GT(PositionOf(agent).z, 0.0f);
}

// A backend that records what it is asked and moves nothing.
class RecordingBackend final : public Engine::INavBackend {
public:
    // One entry per call in the order received, written as "what:object name"; Update carries no
    // name.
    std::vector<std::string> Calls;

    // Records the call before answering, so failed builds show up in the list as well.
    bool BuildSurface(Engine::NavMeshSurface& s) override {
        Add("Build", s);
        return BuildSucceeds;
    }
    void RemoveSurface(Engine::NavMeshSurface& s) override { Add("RemoveSurface", s); }
    // Besides recording, marks the agent as on the mesh, although this backend has none.
    void AddAgent(NavMeshAgent& a) override {
        Add("AddAgent", a);
        StateOf(a).OnNavMesh = true;
    }
    void RemoveAgent(NavMeshAgent& a) override { Add("RemoveAgent", a); }
    bool SetDestination(NavMeshAgent& a, glm::vec3) override {
        Add("SetDestination", a);
        return true;
    }
    void ResetPath(NavMeshAgent& a) override { Add("ResetPath", a); }
    bool Warp(NavMeshAgent& a, glm::vec3) override {
        Add("Warp", a);
        return true;
    }
    void AddObstacle(Engine::NavMeshObstacle& o) override { Add("AddObstacle", o); }
    void RemoveObstacle(Engine::NavMeshObstacle& o) override { Add("RemoveObstacle", o); }
    void Update(float) override { Calls.push_back("Update"); }
    // Tests clear this to make the next builds fail.
    bool BuildSucceeds = true;

private:
    void Add(const char* what, const Engine::Component& c) {
        Calls.push_back(std::string(what) + ":" + c.GetSceneObject().GetName());
    }
};

TEST(NavigationBackend, SwitchingBackendsMovesSurfacesObstaclesAndAgentsOverInOrder) {
    World w;
    auto& level = w.Manager.CreateObject("Level");
    auto& surface = level.AddComponent<Engine::NavMeshSurface>();
    ASSERT_TRUE(surface.BuildNavMesh()); // the free backend builds nothing, successfully
    auto& barrel = w.Manager.CreateObject("Barrel");
    barrel.AddComponent<Engine::NavMeshObstacle>().Carve = true;
    auto& first = w.Manager.CreateObject("First").AddComponent<NavMeshAgent>();
    w.Manager.CreateObject("Second").AddComponent<NavMeshAgent>();
    // Gives the first agent a path under the free backend, so that losing it in the switch can be
    // seen.
    first.SetDestination({5, 0, 0});

    RecordingBackend recorder;
    Engine::Navigation::SetBackend(&recorder);
    // The switch hands everything over immediately, without a tick: surfaces first, then
    // obstacles, then agents in the order they were created.
    EXPECT_EQ(recorder.Calls, (std::vector<std::string>{"Build:Level", "AddObstacle:Barrel", "AddAgent:First",
                                                        "AddAgent:Second"}));
    EXPECT_FALSE(first.HasPath()); // agents start over in the new backend
    recorder.Calls.clear();

    w.Tick();
    first.SetDestination({1, 0, 0});
    first.Warp({0, 0, 0});
    surface.BuildNavMesh();
    recorder.BuildSucceeds = false;
    EXPECT_FALSE(surface.BuildNavMesh());
    EXPECT_FALSE(surface.HasData());
    surface.enabled = false;
    first.enabled = false;
    // Both builds are listed, the failed one too, and a single RemoveSurface is expected across
    // the failed build and the disabling together.
    EXPECT_EQ(recorder.Calls,
              (std::vector<std::string>{"Update", "SetDestination:First", "Warp:First", "Build:Level",
                                        "Build:Level", "RemoveSurface:Level", "RemoveAgent:First"}));
    recorder.Calls.clear();
    // Has to be set before the surface is enabled, because enabling builds it again and HasData
    // depends on the result.
    recorder.BuildSucceeds = true;
    surface.enabled = true; // a withdrawn surface is given back
    EXPECT_TRUE(surface.HasData());

    Engine::Navigation::SetBackend(nullptr);
    // Leaving a backend undoes the handover in reverse: agents, obstacles, surfaces. First is
    // absent because it was disabled and removed earlier.
    EXPECT_EQ(recorder.Calls, (std::vector<std::string>{"Build:Level", "RemoveAgent:Second",
                                                        "RemoveObstacle:Barrel", "RemoveSurface:Level"}));
    // Only Second counts, as First is still disabled. Components stay registered after the
    // recorder is gone.
    EXPECT_EQ(Engine::Navigation::GetAgentCount(), 1);
    EXPECT_EQ(Engine::Navigation::GetObstacleCount(), 1);
    EXPECT_EQ(Engine::Navigation::GetSurfaceCount(), 1);
}

TEST(NavigationBackend, DestroyedComponentsLeaveTheBackend) {
    // Declared outside the block so that it outlives the world, whose components call it as they
    // are destroyed.
    RecordingBackend recorder;
    {
        World w;
        Engine::Navigation::SetBackend(&recorder);
        auto& object = w.Manager.CreateObject("Enemy");
        object.AddComponent<NavMeshAgent>();
        object.AddComponent<Engine::NavMeshObstacle>();
        auto& surface = object.AddComponent<Engine::NavMeshSurface>();
        surface.BuildNavMesh();
        // The removal is completed during the following tick. The expected calls show Update ahead
        // of the three removals, so navigation still runs once with the object before it leaves.
        Engine::Destroy(object);
        w.Tick();
        EXPECT_EQ(Engine::Navigation::GetAgentCount(), 0);
        EXPECT_EQ(Engine::Navigation::GetObstacleCount(), 0);
        EXPECT_EQ(Engine::Navigation::GetSurfaceCount(), 0);
    }
    Engine::Navigation::SetBackend(nullptr);
    EXPECT_EQ(recorder.Calls,
              (std::vector<std::string>{"AddAgent:Enemy", "AddObstacle:Enemy", "Build:Enemy", "Update",
                                        "RemoveAgent:Enemy", "RemoveObstacle:Enemy", "RemoveSurface:Enemy"}));
}

TEST(NavMeshObstacle, BoundsFollowShapeCentreAndTransform) {
    World w;
    auto& object = w.Manager.CreateObject("Obstacle");
    object.GetTransform().SetPosition({10, 0, 0});
    object.GetTransform().SetLocalScale({2, 1, 1});
    auto& obstacle = object.AddComponent<Engine::NavMeshObstacle>();
    obstacle.Center = {1, 0, 0};
    obstacle.Size = {1, 2, 3};
    // The transform's scale applies to the offset as well as the size: on x the centre is 10 + 1 *
    // 2 = 12 and the half size 0.5 * 2 = 1. Extents are half sizes, so y and z give 1 and 1.5.
    Engine::Bounds box = obstacle.GetBounds();
    EXPECT_EQ(box.Center, glm::vec3(12, 0, 0));
    EXPECT_EQ(box.Extents, glm::vec3(1, 1, 1.5f));
    obstacle.Shape = Engine::NavMeshObstacleShape::Capsule;
    obstacle.Radius = 0.5f;
    obstacle.Height = 3.0f;
    box = obstacle.GetBounds();
    // For a capsule the radius gives x and z and half the height gives y: 0.5 * 2 = 1 on the
    // scaled x axis, 3 / 2 = 1.5 on y, and 0.5 on z.
    EXPECT_EQ(box.Extents, glm::vec3(1, 1.5f, 0.5f));
}

} // namespace
