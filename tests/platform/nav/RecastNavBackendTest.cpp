#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/nav/NavDriver.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/RecastNavBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

using Engine::NavMeshAgent;

constexpr float kBackendFrame = 0.02f;
constexpr float kFloorHalf = 10.0f; // the floor spans -10..10 on x and z, its top at y = 0

Engine::ClockConfig BackendFrames() {
    Engine::ClockConfig config;
    config.FrameTime = kBackendFrame;
    return config;
}

// Makes the backend current for its lifetime.
struct BackendGuard {
    explicit BackendGuard(Engine::INavBackend& backend) { Engine::Navigation::SetBackend(&backend); }
    ~BackendGuard() { Engine::Navigation::SetBackend(nullptr); }
};

// A 20 x 20 m floor carrying the surface; walls and other boxes go below it.
struct RecastWorld {
    RecastWorld()
        : Guard(Backend), Scene(Manager.CreateScene("Main", 1)), FrameLoop(Manager, BackendFrames()),
          Driver(FrameLoop), Floor(Manager.CreateObject("Floor")),
          Surface(Floor.AddComponent<Engine::NavMeshSurface>()) {
        Box(Floor, {0, -0.5f, 0}, {2 * kFloorHalf, 1, 2 * kFloorHalf});
    }

    // A box collider on a new object below the floor (or on `object` itself).
    Engine::SceneObject& Box(glm::vec3 center, glm::vec3 size) {
        return Box(Manager.CreateObject("Box", &Floor), center, size);
    }
    Engine::SceneObject& Box(Engine::SceneObject& object, glm::vec3 center, glm::vec3 size) {
        object.GetTransform().SetPosition(center);
        object.AddComponent<Engine::BoxCollider>().Size = size;
        return object;
    }
    NavMeshAgent& Agent(glm::vec3 at, float speed = 3.0f) {
        Engine::SceneObject& object = Manager.CreateObject("Agent");
        object.GetTransform().SetPosition(at);
        auto& agent = object.AddComponent<NavMeshAgent>();
        agent.Speed = speed;
        return agent;
    }
    Engine::NavMeshObstacle& Obstacle(glm::vec3 at, glm::vec3 size) {
        Engine::SceneObject& object = Manager.CreateObject("Obstacle");
        object.GetTransform().SetPosition(at);
        auto& obstacle = object.AddComponent<Engine::NavMeshObstacle>();
        obstacle.Size = size;
        obstacle.Carve = true;
        return obstacle;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop.Tick();
    }

    Engine::RecastNavBackend Backend;
    BackendGuard Guard;
    Engine::SceneManager Manager;
    Engine::Scene& Scene;
    Engine::Loop FrameLoop;
    Engine::NavDriver Driver;
    Engine::SceneObject& Floor;
    Engine::NavMeshSurface& Surface;
};

glm::vec3 AgentPosition(const NavMeshAgent& agent) {
    return agent.GetTransform().GetPosition();
}

// Distance on the ground plane: the mesh's height is quantised to 0.1 m, so heights are checked apart.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

constexpr float kCell = 0.2f; // the mesh's cell size: edges are that exact

// Walks the agent until it stops moving (or `frames` run out); returns every position it took.
std::vector<glm::vec3> Walk(RecastWorld& w, NavMeshAgent& agent, int frames) {
    std::vector<glm::vec3> track{AgentPosition(agent)};
    for (int i = 0; i < frames; ++i) {
        w.Tick();
        track.push_back(AgentPosition(agent));
        if (i > 5 && glm::length(agent.GetVelocity()) == 0.0f) break;
    }
    return track;
}

TEST(RecastNavigation, AgentWalksAroundAWallAtItsSpeedAndArrives) {
    RecastWorld w;
    // A 1 m thick wall across the middle, open 4 m at either end.
    w.Box({0, 1.5f, 0}, {1, 3, 12});
    ASSERT_TRUE(w.Surface.BuildNavMesh());
    EXPECT_GT(w.Backend.GetPolygonCount(w.Surface), 0);

    const float speed = 3.0f;
    NavMeshAgent& agent = w.Agent({-5, 0, 1}, speed);
    ASSERT_TRUE(agent.IsOnNavMesh());
    const glm::vec3 goal(5, 0, 1);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_NEAR(agent.GetDestination().x, goal.x, 0.05f);
    EXPECT_NEAR(agent.GetDestination().z, goal.z, 0.05f);
    // Around an end of the wall: much longer than the straight 10 m.
    const float around = std::sqrt(25.0f + 25.0f) * 2.0f;
    EXPECT_GT(agent.GetRemainingDistance(), around - 0.5f);

    const std::vector<glm::vec3> track = Walk(w, agent, 1000);
    for (size_t i = 1; i < track.size(); ++i) {
        const glm::vec3 p = track[i];
        ASSERT_FALSE(std::abs(p.x) <= 0.5f && std::abs(p.z) <= 6.0f) << "inside the wall at step " << i;
        ASSERT_NEAR(p.y, 0.0f, 0.15f) << "off the floor at step " << i;
        ASSERT_LE(glm::length(p - track[i - 1]), speed * kBackendFrame + 1e-3f) << "too fast at step " << i;
    }
    EXPECT_LT(Flat(AgentPosition(agent), goal), 0.05f);
    EXPECT_NEAR(agent.GetRemainingDistance(), 0.0f, 0.05f);
    EXPECT_TRUE(agent.HasPath()); // arrival keeps the path
    // The walk took about as long as the path at full speed (no dawdling).
    EXPECT_LT(static_cast<float>(track.size()) * kBackendFrame * speed, around + 3.0f);
}

// A path is planned again only when something changed: the destination, the agent's place (moved by
// the game), or the meshes (an obstacle came); a plain walk or a standing agent keeps its corners.
TEST(RecastNavigation, PathsArePlannedAgainOnlyWhenSomethingChanged) {
    RecastWorld w;
    w.Box({0, 1.5f, 0}, {1, 3, 12});
    ASSERT_TRUE(w.Surface.BuildNavMesh());
    NavMeshAgent& agent = w.Agent({-5, 0, 1});
    NavMeshAgent& idle = w.Agent({-5, 0, -8});
    ASSERT_TRUE(agent.SetDestination({5, 0, 1}));
    ASSERT_TRUE(idle.SetDestination({-5, 0, -8})); // already there: stands
    w.Tick(30);
    EXPECT_EQ(w.Backend.GetPlanCount(), 2); // once each, then along the corners left
    const float left = agent.GetRemainingDistance();
    EXPECT_GT(left, 0.0f);
    EXPECT_EQ(idle.GetRemainingDistance(), 0.0f);

    agent.GetTransform().SetPosition({-5, 0, 1}); // the game puts it back
    w.Tick();
    EXPECT_EQ(w.Backend.GetPlanCount(), 3);
    EXPECT_GT(agent.GetRemainingDistance(), left);

    ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
    w.Tick();
    EXPECT_EQ(w.Backend.GetPlanCount(), 4);

    // An obstacle carved across the straight way: the next update plans around it.
    w.Obstacle({-5, 1, 3}, {6, 2, 0.6f});
    w.Tick();
    EXPECT_EQ(w.Backend.GetPlanCount(), 6); // both agents, on the new mesh
    const std::vector<glm::vec3> track = Walk(w, agent, 1000);
    for (const glm::vec3& p : track)
        ASSERT_FALSE(std::abs(p.x + 5) <= 3.0f && std::abs(p.z - 3) <= 0.3f) << "through the obstacle";
    EXPECT_LT(Flat(PositionOf(agent), {-5, 0, 5}), 0.05f);
}

// Walking on from the polygon it stood on: no search for the mesh while only its own walk moves the
// agent or the game moves it a little over that polygon (it lands where a search would put it), one
// again once the game moves it off, and the walk still ends at its destination on the mesh.
TEST(RecastNavigation, AgentsKeepTheirPolygonBetweenUpdates) {
    RecastWorld w;
    w.Box({0, 1.5f, 0}, {1, 3, 12});
    ASSERT_TRUE(w.Surface.BuildNavMesh());
    NavMeshAgent& agent = w.Agent({-5, 0, 1});
    NavMeshAgent& idle = w.Agent({-5, 0, -8});
    ASSERT_TRUE(agent.SetDestination({5, 0, 1}));
    w.Tick(2); // the first update searches once for each agent
    const int searches = w.Backend.GetSearchCount();
    w.Tick(60);
    EXPECT_EQ(w.Backend.GetSearchCount(), searches);
    EXPECT_GT(Flat(PositionOf(agent), {-5, 0, 1}), 1.0f);

    const glm::vec3 nudged{-4.9f, 0.02f, -8.0f}; // moved a little by the game
    glm::vec3 searched;
    ASSERT_TRUE(w.Backend.FindClosestPoint(nudged, {2, 4, 2}, searched));
    const int beforeNudge = w.Backend.GetSearchCount();
    idle.GetTransform().SetPosition(nudged);
    w.Tick();
    EXPECT_EQ(w.Backend.GetSearchCount(), beforeNudge);
    EXPECT_TRUE(idle.IsOnNavMesh());
    EXPECT_EQ(PositionOf(idle), searched);

    idle.GetTransform().SetPosition({5, 0, 8}); // across the box: off any polygon it stood on, found again
    w.Tick();
    EXPECT_GT(w.Backend.GetSearchCount(), beforeNudge);
    EXPECT_TRUE(idle.IsOnNavMesh());

    Walk(w, agent, 1000);
    EXPECT_LT(Flat(PositionOf(agent), {5, 0, 1}), 0.05f);
    EXPECT_NEAR(PositionOf(agent).y, 0.0f, 0.15f);
}

TEST(RecastNavigation, SameSceneWalksTheSameWay) {
    std::vector<glm::vec3> tracks[2];
    for (auto& track : tracks) {
        RecastWorld w;
        w.Box({0, 1.5f, 0}, {1, 3, 12});
        ASSERT_TRUE(w.Surface.BuildNavMesh());
        NavMeshAgent& agent = w.Agent({-5, 0, 1});
        ASSERT_TRUE(agent.SetDestination({5, 0, 1}));
        track = Walk(w, agent, 1000);
    }
    ASSERT_EQ(tracks[0].size(), tracks[1].size());
    for (size_t i = 0; i < tracks[0].size(); ++i) ASSERT_EQ(tracks[0][i], tracks[1][i]) << "step " << i;
}

TEST(RecastNavigation, AgentsArePlacedOnTheMeshOrReportedOff) {
    struct Case {
        const char* Name;
        glm::vec3 At;
        bool OnMesh;
    };
    const Case cases[] = {
        {"standing on the floor", {2, 0, 3}, true},
        {"above the floor", {-3, 1.5f, 4}, true},
        {"just past the edge", {kFloorHalf + 0.5f, 0, 0}, true},
        {"far beside the floor", {kFloorHalf + 20.0f, 0, 0}, false},
        {"far above the floor", {0, 30, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Log::ScopedCapture capture;
        RecastWorld w;
        ASSERT_TRUE(w.Surface.BuildNavMesh());
        NavMeshAgent& agent = w.Agent(c.At);
        EXPECT_EQ(agent.IsOnNavMesh(), c.OnMesh);
        w.Tick(3);
        EXPECT_EQ(agent.IsOnNavMesh(), c.OnMesh);
        const glm::vec3 p = AgentPosition(agent);
        if (c.OnMesh) {
            EXPECT_NEAR(p.y, 0.0f, 0.15f);
            // Inside the floor less the agent radius.
            EXPECT_LE(std::abs(p.x), kFloorHalf - agent.Radius + 0.05f);
            // Moved straight down, or in from the edge to the floor less the agent radius.
            const float inward = std::max(0.0f, std::abs(c.At.x) - (kFloorHalf - agent.Radius));
            EXPECT_NEAR(Flat(p, c.At), inward, kCell);
            EXPECT_TRUE(agent.SetDestination({0, 0, 0}));
        } else {
            EXPECT_EQ(p, c.At); // left where it was
            EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
            EXPECT_EQ(capture.Count("SetDestination"), 1);
        }
    }
}

TEST(RecastNavigation, DestinationsOffTheMeshAreClampedOrRefused) {
    struct Case {
        const char* Name;
        glm::vec3 Target;
        bool Accepted;
    };
    const Case cases[] = {
        {"beyond the floor edge", {4, 0, kFloorHalf + 2.0f}, true},
        {"below the floor", {-4, -2.5f, -4}, true},
        {"on top of the wall", {0, 3, -3}, true},
        {"far away", {4, 0, kFloorHalf + 30.0f}, false},
        {"high above", {0, 40, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Log::ScopedCapture capture;
        RecastWorld w;
        w.Box({0, 1.5f, 0}, {1, 3, 12});
        ASSERT_TRUE(w.Surface.BuildNavMesh());
        NavMeshAgent& agent = w.Agent({-5, 0, 0});
        const glm::vec3 start = AgentPosition(agent);
        ASSERT_EQ(agent.SetDestination(c.Target), c.Accepted);
        if (!c.Accepted) {
            EXPECT_FALSE(agent.HasPath());
            EXPECT_EQ(capture.Count("too far from any navigation mesh"), 1);
            w.Tick(10);
            EXPECT_EQ(AgentPosition(agent), start);
            continue;
        }
        // The destination is the closest point of the mesh: on it, and no further than needed.
        const glm::vec3 destination = agent.GetDestination();
        glm::vec3 onMesh;
        ASSERT_TRUE(w.Backend.FindClosestPoint(destination, glm::vec3(0.1f), onMesh));
        EXPECT_LT(glm::length(onMesh - destination), 0.05f);
        EXPECT_NEAR(destination.y, 0.0f, 0.15f);
        EXPECT_LE(std::abs(destination.z), kFloorHalf);
        EXPECT_LT(glm::length(destination - c.Target), glm::length(start - c.Target));
        Walk(w, agent, 1000);
        EXPECT_LT(glm::length(AgentPosition(agent) - destination), 0.05f);
        EXPECT_TRUE(agent.IsOnNavMesh());
    }
}

TEST(RecastNavigation, ObstacleBlocksTheGapInAWall) {
    enum class When { None, BeforeBake, AfterBake, AddedThenRemoved };
    struct Case {
        const char* Name;
        When Obstacle;
        bool Crosses;
    };
    const Case cases[] = {
        {"open gap", When::None, true},
        {"obstacle before baking", When::BeforeBake, false},
        {"obstacle after baking (baked again)", When::AfterBake, false},
        {"obstacle removed again", When::AddedThenRemoved, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RecastWorld w;
        // A wall right across the floor with a 3 m gap in the middle.
        w.Box({0, 1.5f, -5.75f}, {0.5f, 3, 8.5f});
        w.Box({0, 1.5f, 5.75f}, {0.5f, 3, 8.5f});
        if (c.Obstacle == When::BeforeBake) w.Obstacle({0, 0.5f, 0}, {0.5f, 1, 3});
        ASSERT_TRUE(w.Surface.BuildNavMesh());
        if (c.Obstacle == When::AfterBake || c.Obstacle == When::AddedThenRemoved) {
            Engine::NavMeshObstacle& obstacle = w.Obstacle({0, 0.5f, 0}, {0.5f, 1, 3});
            w.Tick();
            if (c.Obstacle == When::AddedThenRemoved) {
                obstacle.enabled = false;
                w.Tick();
            }
        }
        NavMeshAgent& agent = w.Agent({-5, 0, 0});
        const glm::vec3 goal(5, 0, 0);
        ASSERT_TRUE(agent.SetDestination(goal));
        const std::vector<glm::vec3> track = Walk(w, agent, 1000);
        if (c.Crosses) {
            EXPECT_LT(Flat(AgentPosition(agent), goal), 0.05f);
        } else {
            // The far side is unreachable: the agent goes to the closest point on its own side.
            EXPECT_LT(agent.GetDestination().x, 0.0f);
            for (const glm::vec3& p : track) ASSERT_LT(p.x, 0.0f);
            EXPECT_LT(glm::length(AgentPosition(agent) - agent.GetDestination()), 0.05f);
        }
    }
}

TEST(RecastNavigation, DisabledAgentIsLeftWhereTheGamePutsIt) {
    RecastWorld w;
    ASSERT_TRUE(w.Surface.BuildNavMesh());
    NavMeshAgent& agent = w.Agent({-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    w.Tick(5);
    agent.enabled = false;
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());

    // Hanging in the air above the floor (climbing): not pulled down, not walked on.
    for (const glm::vec3 at : {glm::vec3(1, 1.5f, 2), glm::vec3(0, 20, 0)}) {
        agent.GetTransform().SetPosition(at);
        w.Tick(5);
        EXPECT_EQ(AgentPosition(agent), at);
    }

    agent.GetTransform().SetPosition({1, 1.5f, 2});
    agent.enabled = true; // lands on the floor below, without a path
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_NEAR(AgentPosition(agent).y, 0.0f, 0.15f);
    EXPECT_NEAR(AgentPosition(agent).x, 1.0f, 0.05f);
}

TEST(RecastNavigation, BoxesAreSolidWithAWalkableTop) {
    RecastWorld w;
    // A 6 x 6 m block, 3 m high: tall enough for an agent to stand under its top, were it hollow.
    w.Box({0, 1.5f, 0}, {6, 3, 6});
    ASSERT_TRUE(w.Surface.BuildNavMesh());
    NavMeshAgent& inside = w.Agent({0, 0.5f, 0});
    ASSERT_TRUE(inside.IsOnNavMesh());
    EXPECT_NEAR(AgentPosition(inside).y, 3.0f, 0.15f); // on the top, not on the floor inside
    NavMeshAgent& beside = w.Agent({-5, 0, 0});
    EXPECT_NEAR(AgentPosition(beside).y, 0.0f, 0.15f);
}

TEST(RecastNavigation, OnlyCollidersOnTheSurfaceLayersAreWalkable) {
    struct Case {
        const char* Name;
        uint32_t Mask;
        bool IslandWalkable;
    };
    const Case cases[] = {{"every layer", 0xFFFFFFFFu, true}, {"island layer left out", ~(1u << 5), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RecastWorld w;
        w.Box({30, -0.5f, 0}, {6, 1, 6}).SetLayer(5);
        w.Surface.LayerMask = c.Mask;
        ASSERT_TRUE(w.Surface.BuildNavMesh());
        EXPECT_EQ(w.Agent({30, 0, 0}).IsOnNavMesh(), c.IslandWalkable);
        EXPECT_TRUE(w.Agent({0, 0, 0}).IsOnNavMesh());
    }
}

TEST(RecastNavigation, SurfaceWithoutWalkableCollidersBuildsNothing) {
    Engine::Log::ScopedCapture capture;
    RecastWorld w;
    w.Surface.LayerMask = 0;
    EXPECT_FALSE(w.Surface.BuildNavMesh());
    EXPECT_FALSE(w.Surface.HasData());
    EXPECT_EQ(capture.Count("no enabled box colliders"), 1);
    NavMeshAgent& agent = w.Agent({0, 0, 0});
    EXPECT_FALSE(agent.IsOnNavMesh());
    w.Tick(3);
    EXPECT_EQ(AgentPosition(agent), glm::vec3(0, 0, 0));
}

} // namespace
