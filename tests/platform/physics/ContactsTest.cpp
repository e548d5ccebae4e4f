#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace {

using Engine::Rigidbody;
using PhysicsTest::World;
using Strings = std::vector<std::string>;

enum class Kind { Static, Kinematic, Dynamic };

// Gives a collider's object a rigid body of the kind asked (dynamic bodies float: no gravity).
void MakeKind(Engine::Collider& collider, Kind kind) {
    if (kind == Kind::Static) return;
    auto& body = collider.GetSceneObject().AddComponent<Rigidbody>();
    body.IsKinematic = kind == Kind::Kinematic;
    body.UseGravity = false;
}

TEST(Triggers, KinematicTriggerSweptThroughStaticBoxEntersAndExitsOnceAtTheOverlappingSteps) {
    World w;
    auto& wall = w.Box("Wall", {0.0f, 0.0f, 0.0f}); // spans x in [-0.5, 0.5]
    auto& probe = w.Sphere("Probe", {-3.0f, 0.0f, 0.0f}, 0.5f, true);
    MakeKind(probe, Kind::Kinematic);
    w.Listen(wall);
    w.Listen(probe);

    const auto x = [](int frame) { return -2.1f + 0.25f * static_cast<float>(frame); };
    const auto overlaps = [&x](int frame) { return std::abs(x(frame)) < 1.0f; }; // radius + half width
    for (int frame = 0; frame < 20; ++frame) {
        probe.GetTransform().SetPosition({x(frame), 0.0f, 0.0f});
        w.Tick();
        const bool began = overlaps(frame) && (frame == 0 || !overlaps(frame - 1));
        const bool ended = !overlaps(frame) && frame > 0 && overlaps(frame - 1);
        Strings expected;
        if (began) expected = {"Wall:Enter:Probe", "Probe:Enter:Wall"}; // Wall joined first, hears first
        if (ended) expected = {"Wall:Exit:Probe", "Probe:Exit:Wall"};
        EXPECT_EQ(w.Take(), expected) << "frame " << frame << ", probe at x = " << x(frame);
    }
}

TEST(Triggers, ABegunTouchLastsWhileTheShapesStayWithinTwoCentimetres) {
    World w;
    auto& wall = w.Box("Wall", {0.0f, 0.0f, 0.0f}); // spans x in [-0.5, 0.5]
    auto& probe = w.Sphere("Probe", {0.9f, 0.0f, 0.0f}, 0.5f, true);
    MakeKind(probe, Kind::Kinematic);
    w.Listen(wall);
    struct Step {
        float X; // the probe's centre: the gap to the wall is X - 1
        const char* Expected;
    };
    const Step steps[] = {
        {0.9f, "Wall:Enter:Probe"}, // overlapping
        {1.01f, ""},                // 1 cm apart: the touch lasts
        {1.03f, "Wall:Exit:Probe"}, // 3 cm: it ends
        {1.01f, ""},                // near again, but a new touch needs an overlap
        {0.99f, "Wall:Enter:Probe"},
        {0.99f, ""}, // unmoved: the same answer
    };
    for (const Step& step : steps) {
        probe.GetTransform().SetPosition({step.X, 0.0f, 0.0f});
        w.Tick();
        const Strings expected = *step.Expected ? Strings{step.Expected} : Strings{};
        EXPECT_EQ(w.Take(), expected) << "probe at x = " << step.X;
    }
}

// A trigger's shape changes without its body leaving the world: the touches follow the new size even
// when nothing moves, and queries see it at once.
TEST(Triggers, ResizedTriggerTouchesAndIsFoundByItsNewSizeWhileNothingMoves) {
    World w;
    auto& zone = w.Box("Zone", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
    auto& walker = w.Sphere("Walker", {1.5f, 0.0f, 0.0f}, 0.5f); // its near side at x = 1
    MakeKind(walker, Kind::Kinematic);
    w.Listen(zone);
    std::array<Engine::Collider*, 4> found{};
    struct Step {
        float Size; // the zone's width along x: its side at Size / 2
        const char* Expected;
    };
    const Step steps[] = {
        {1.0f, ""}, {1.0f, ""},    // apart, asleep
        {2.2f, "Zone:Enter:Walker"}, // grown into the walker
        {2.2f, ""},
        {2.02f, ""},                 // 1 cm apart: the touch lasts
        {1.6f, "Zone:Exit:Walker"},  // shrunk away
        {3.0f, "Zone:Enter:Walker"},
    };
    for (const Step& step : steps) {
        zone.Size = {step.Size, 1.0f, 1.0f};
        w.Tick();
        const Strings expected = *step.Expected ? Strings{step.Expected} : Strings{};
        EXPECT_EQ(w.Take(), expected) << "zone width " << step.Size;
        const int hits = w.Physics.OverlapSphere({0.9f, 0.0f, 0.0f}, 0.05f, found);
        EXPECT_EQ(hits, step.Size > 1.7f ? 1 : 0) << "zone width " << step.Size;
    }
}

TEST(Contacts, WhichPairsReportDependsOnTriggerAndBodyKinds) {
    struct Case {
        const char* Name;
        Kind A;
        bool TriggerA;
        Kind B;
        bool TriggerB;
        const char* Expected; // "", "Enter" or "Collide"
    };
    const Case cases[] = {
        {"static solid / static solid", Kind::Static, false, Kind::Static, false, ""},
        {"static trigger / static solid", Kind::Static, true, Kind::Static, false, ""},
        {"static trigger / static trigger", Kind::Static, true, Kind::Static, true, ""},
        {"kinematic trigger / static solid", Kind::Kinematic, true, Kind::Static, false, "Enter"},
        {"static trigger / kinematic solid", Kind::Static, true, Kind::Kinematic, false, "Enter"},
        {"dynamic body's trigger / static solid", Kind::Dynamic, true, Kind::Static, false, "Enter"},
        {"kinematic trigger / kinematic trigger", Kind::Kinematic, true, Kind::Kinematic, true, "Enter"},
        {"kinematic solid / static solid", Kind::Kinematic, false, Kind::Static, false, ""},
        {"kinematic solid / kinematic solid", Kind::Kinematic, false, Kind::Kinematic, false, ""},
        {"dynamic solid / static solid", Kind::Dynamic, false, Kind::Static, false, "Collide"},
        {"dynamic solid / kinematic solid", Kind::Dynamic, false, Kind::Kinematic, false, "Collide"},
        {"dynamic solid / dynamic solid", Kind::Dynamic, false, Kind::Dynamic, false, "Collide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World w;
        auto& a = w.Box("A", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), c.TriggerA);
        auto& b = w.Box("B", {0.6f, 0.0f, 0.0f}, glm::vec3(1.0f), c.TriggerB);
        MakeKind(a, c.A);
        MakeKind(b, c.B);
        w.Listen(a);
        w.Listen(b);
        w.Tick(3);
        const std::string what = c.Expected;
        const Strings expected = what.empty() ? Strings{} : Strings{"A:" + what + ":B", "B:" + what + ":A"};
        EXPECT_EQ(w.Take(), expected);
    }
}

TEST(Contacts, LayerMatrixDecidesWhichTriggersReportAndEditsApplyAtTheNextStep) {
    World w;
    Engine::PhysicsSettings& settings = w.Physics.GetSettings();
    auto& probe = w.Box("Probe", {0.0f, 0.0f, 0.0f}, glm::vec3(4.0f), true);
    probe.GetSceneObject().SetLayer(8);
    MakeKind(probe, Kind::Kinematic);
    auto& nine = w.Box("Nine", {-1.0f, 0.0f, 0.0f});
    nine.GetSceneObject().SetLayer(9);
    auto& ten = w.Box("Ten", {1.0f, 0.0f, 0.0f});
    ten.GetSceneObject().SetLayer(10);
    w.Listen(probe);
    settings.SetLayerCollision(8, 9, false);

    w.Tick();
    EXPECT_EQ(w.Take(), (Strings{"Probe:Enter:Ten"}));

    settings.SetLayerCollision(9, 8, true); // the matrix is symmetric
    w.Tick();
    EXPECT_EQ(w.Take(), (Strings{"Probe:Enter:Nine"}));

    settings.SetLayerCollision(8, 9, false);
    w.Tick();
    EXPECT_EQ(w.Take(), (Strings{"Probe:Exit:Nine"}));

    ten.GetSceneObject().SetLayer(9); // moving an object onto a blocked layer ends its touch
    w.Tick();
    EXPECT_EQ(w.Take(), (Strings{"Probe:Exit:Ten"}));
    w.Tick(2);
    EXPECT_TRUE(w.Take().empty());
}

TEST(Contacts, SwitchedOffCollidersInactiveObjectsAndDisabledBodiesTakeNoPartUntilBack) {
    struct Case {
        const char* Name;
        std::function<void(Engine::Collider& probe, bool on)> Set;
        bool OverlapFindsProbe; // while switched off
    };
    const Case cases[] = {
        {"collider disabled", [](Engine::Collider& p, bool on) { p.enabled = on; }, false},
        {"object inactive", [](Engine::Collider& p, bool on) { p.GetSceneObject().SetActive(on); }, false},
        {"parent inactive",
         [](Engine::Collider& p, bool on) { p.GetSceneObject().GetParent()->SetActive(on); }, false},
        // Without its rigid body the trigger is static, and static pairs never report.
        {"rigid body disabled",
         [](Engine::Collider& p, bool on) { p.GetSceneObject().GetComponent<Rigidbody>()->enabled = on; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World w;
        auto& wall = w.Box("Wall", {0.0f, 0.0f, 0.0f});
        auto& parent = w.Make("Parent", {0.0f, 0.0f, 0.0f});
        auto& probe = w.Make("Probe", {0.3f, 0.0f, 0.0f}, &parent).AddComponent<Engine::SphereCollider>();
        probe.IsTrigger = true;
        MakeKind(probe, Kind::Kinematic);
        w.Listen(wall);
        c.Set(probe, false);

        w.Tick(3);
        EXPECT_TRUE(w.Take().empty());
        Engine::Collider* found[4] = {};
        const int count = w.Physics.OverlapSphere({0.3f, 0.0f, 0.0f}, 0.1f, found);
        EXPECT_EQ(count, c.OverlapFindsProbe ? 2 : 1);

        c.Set(probe, true);
        w.Tick();
        EXPECT_EQ(w.Take(), (Strings{"Wall:Enter:Probe"}));
    }
}

TEST(Contacts, LeavingATriggerEarlyDeliversExitToTheOtherSideOnce) {
    struct Case {
        const char* Name;
        std::function<void(Engine::Collider& probe)> Leave;
        bool ProbeHearsToo; // only when the collider alone was switched off
    };
    const Case cases[] = {
        {"collider switched off", [](Engine::Collider& p) { p.enabled = false; }, true},
        {"object deactivated", [](Engine::Collider& p) { p.GetSceneObject().SetActive(false); }, false},
        {"object destroyed at the end of the frame",
         [](Engine::Collider& p) { Engine::Destroy(p.GetSceneObject()); }, false},
        {"object destroyed at once",
         [](Engine::Collider& p) { Engine::DestroyImmediate(p.GetSceneObject()); }, false},
        {"collider destroyed", [](Engine::Collider& p) { Engine::Destroy(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World w;
        auto& wall = w.Box("Wall", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
        auto& probe = w.Sphere("Probe", {0.3f, 0.0f, 0.0f});
        MakeKind(probe, Kind::Kinematic);
        w.Listen(wall);
        w.Listen(probe);
        w.Tick();
        ASSERT_EQ(w.Take().size(), 2u);

        c.Leave(probe);
        w.Tick();
        const Strings expected =
            c.ProbeHearsToo ? Strings{"Wall:Exit:Probe", "Probe:Exit:Wall"} : Strings{"Wall:Exit:Probe"};
        EXPECT_EQ(w.Take(), expected);
        w.Tick(2);
        EXPECT_TRUE(w.Take().empty());
        EXPECT_EQ(w.Physics.GetTouchingPairCount(), 0);
    }
}

TEST(Collisions, FallingBodyReportsToEveryComponentOfFloorColliderAndBodyObjects) {
    World w;
    auto& floor = w.Box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}); // top at y = 0
    auto& ball = w.Make("Ball", {0.0f, 2.0f, 0.0f});
    auto& body = ball.AddComponent<Rigidbody>();
    auto& shape = w.Make("Shape", {0.0f, 2.0f, 0.0f}, &ball).AddComponent<Engine::SphereCollider>();
    auto& floorFirst = w.Listen(floor, "Floor1");
    auto& floorSecond = w.Listen(floor, "Floor2");
    auto& onShape = w.Listen(shape);
    auto& onBody = w.Listen(ball);

    glm::vec3 velocityBefore(0.0f);
    Strings log;
    for (int frame = 0; frame < 100 && log.empty(); ++frame) {
        velocityBefore = body.GetVelocity();
        w.Tick();
        log = w.Take();
    }
    // Floor joined first; on the ball's side the collider's object hears before the body's object.
    EXPECT_EQ(log, (Strings{"Floor1:Collide:Shape", "Floor2:Collide:Shape", "Shape:Collide:Floor",
                            "Ball:Collide:Floor"}));
    ASSERT_LT(velocityBefore.y, -1.0f);

    ASSERT_EQ(onShape.Collisions.size(), 1u);
    const Engine::Collision& seenByBall = onShape.Collisions[0];
    EXPECT_EQ(seenByBall.Collider.Get(), &floor);
    EXPECT_EQ(seenByBall.Transform.Get(), &floor.GetTransform());
    EXPECT_TRUE(seenByBall.Rigidbody.IsNull());
    EXPECT_NEAR(seenByBall.RelativeVelocity.y, -velocityBefore.y, 1e-4f);
    ASSERT_FALSE(seenByBall.Contacts.empty());
    for (const Engine::ContactPoint& point : seenByBall.Contacts) {
        EXPECT_GT(point.Normal.y, 0.99f); // from the floor towards the ball
        EXPECT_NEAR(point.Point.y, 0.0f, 0.05f);
        EXPECT_LE(point.Separation, 0.0f);
    }
    ASSERT_EQ(onBody.Collisions.size(), 1u);
    EXPECT_EQ(onBody.Collisions[0].Collider.Get(), &floor);

    ASSERT_EQ(floorFirst.Collisions.size(), 1u);
    const Engine::Collision& seenByFloor = floorFirst.Collisions[0];
    EXPECT_EQ(seenByFloor.Collider.Get(), &shape);
    EXPECT_EQ(seenByFloor.Transform.Get(), &ball.GetTransform()); // the body's object, not the shape's
    EXPECT_EQ(seenByFloor.Rigidbody.Get(), &body);
    EXPECT_NEAR(seenByFloor.RelativeVelocity.y, velocityBefore.y, 1e-4f);
    for (const Engine::ContactPoint& point : seenByFloor.Contacts) EXPECT_LT(point.Normal.y, -0.99f);
    EXPECT_EQ(floorSecond.Collisions.size(), 1u);

    // Resting on the floor is one long touch: no further enters.
    w.Tick(100);
    EXPECT_TRUE(w.Take().empty());
}

TEST(Collisions, ContactCallbackMayDestroyTheOtherPartyAtOnce) {
    World w;
    auto& floor = w.Box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    auto& ball = w.Sphere("Ball", {0.0f, 1.0f, 0.0f});
    ball.GetSceneObject().AddComponent<Rigidbody>();
    struct Crusher : Engine::Component {
        void OnCollisionEnter(const Engine::Collision& collision) override {
            Engine::DestroyImmediate(collision.Collider->GetSceneObject());
        }
    };
    floor.GetSceneObject().AddComponent<Crusher>();
    w.Listen(ball);
    w.Tick(100);
    EXPECT_TRUE(w.Take().empty()); // the ball was gone before its turn came
    EXPECT_EQ(w.Physics.GetColliderCount(), 1);
}

} // namespace

// Components hear only the contact callbacks their type has; one that has none, or only the other,
// is skipped without stopping the rest. A collider moved under another rigid body's object is heard
// on that object from its next touch on.
TEST(Triggers, EachCallbackReachesTheComponentsThatHaveItAndTheCurrentBodysObject) {
    struct EnterOnly : Engine::Component {
        explicit EnterOnly(Strings& log) : Log(log) {}
        void OnTriggerEnter(Engine::Collider& other) override { Log.push_back("enter:" + other.GetSceneObject().GetName()); }
        Strings& Log;
    };
    struct ExitOnly : Engine::Component {
        explicit ExitOnly(Strings& log) : Log(log) {}
        void OnTriggerExit(Engine::Collider& other) override { Log.push_back("exit:" + other.GetSceneObject().GetName()); }
        Strings& Log;
    };
    struct Silent : Engine::Component {};

    World w;
    w.Box("Zone", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
    auto& first = w.Make("First", {5.0f, 0.0f, 0.0f});
    first.AddComponent<Rigidbody>().IsKinematic = true;
    auto& second = w.Make("Second", {5.0f, 0.0f, 0.0f});
    second.AddComponent<Rigidbody>().IsKinematic = true;
    auto& probe = w.Make("Probe", {5.0f, 0.0f, 0.0f}, &first);
    probe.AddComponent<Engine::SphereCollider>().Radius = 0.3f;
    probe.AddComponent<Silent>();
    probe.AddComponent<ExitOnly>(w.Log);
    probe.AddComponent<EnterOnly>(w.Log);
    w.Listen(first);
    w.Listen(second);

    const auto passThroughZone = [&](Engine::SceneObject& body) {
        body.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        w.Tick();
        const Strings in = w.Take();
        body.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
        w.Tick();
        const Strings out = w.Take();
        return std::make_pair(in, out);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto [in, out] = passThroughZone(first);
        EXPECT_EQ(in, (Strings{"enter:Zone", "First:Enter:Zone"}));
        EXPECT_EQ(out, (Strings{"exit:Zone", "First:Exit:Zone"}));
    }
    probe.GetTransform().SetParent(&second.GetTransform(), true);
    w.Tick();
    EXPECT_TRUE(w.Take().empty());
    const auto [in, out] = passThroughZone(second);
    EXPECT_EQ(in, (Strings{"enter:Zone", "Second:Enter:Zone"}));
    EXPECT_EQ(out, (Strings{"exit:Zone", "Second:Exit:Zone"}));
}

namespace {

// Colliders switched off and on in a shuffled order, each touching one, two or several others: every
// step the world holds exactly the pairs of what is switched on and overlaps (a pair left behind by a
// leaving body, or one taken from a body that stays, shows in both counts).
TEST(Triggers, SwitchingCollidersOffAndOnEndsExactlyTheirOwnPairs) {
    World w;
    // Gates (static triggers, 3 m wide) at x 0, 2 and 6; bodies (kinematic spheres of 0.2 m) in a row:
    // each is within 1 m of a gate's centre or at least 2 m from it.
    const float gateX[] = {0.0f, 2.0f, 6.0f};
    const float bodyX[] = {-1.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 1.0f};
    std::vector<Engine::Collider*> gates, bodies;
    for (const float x : gateX)
        gates.push_back(&w.Box("Gate" + std::to_string(gates.size()), {x, 0.0f, 0.0f}, glm::vec3(3.0f), true));
    for (const float x : bodyX) {
        auto& sphere = w.Sphere("Body" + std::to_string(bodies.size()), {x, 0.0f, 0.0f}, 0.2f);
        MakeKind(sphere, Kind::Kinematic);
        bodies.push_back(&sphere);
    }
    std::vector<Engine::Collider*> all = gates;
    all.insert(all.end(), bodies.begin(), bodies.end());
    const auto expected = [&] {
        int pairs = 0;
        for (std::size_t g = 0; g < gates.size(); ++g)
            for (std::size_t b = 0; b < bodies.size(); ++b)
                if (gates[g]->enabled && bodies[b]->enabled && std::abs(gateX[g] - bodyX[b]) < 1.5f) ++pairs;
        return pairs;
    };
    w.Tick();
    ASSERT_EQ(w.Physics.GetTouchingPairCount(), 11);
    // A gate switched on again holds the newest pairs, at the end of the pair array; switched off
    // at once, it ends them there.
    for (const bool on : {false, true, false, true}) {
        gates[0]->enabled = on;
        w.Tick();
        ASSERT_EQ(w.Physics.GetStats().BroadphasePairs, expected());
    }
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // One or two switches a step, in an order that leaves and brings back gates and bodies alike.
        Engine::Collider& first = *all[static_cast<std::size_t>(round * 5 % 13)];
        first.enabled = !first.enabled;
        if (round % 3 == 0) {
            Engine::Collider& second = *all[static_cast<std::size_t>((round * 7 + 3) % 13)];
            second.enabled = !second.enabled;
        }
        w.Tick();
        EXPECT_EQ(w.Physics.GetTouchingPairCount(), expected());
        EXPECT_EQ(w.Physics.GetStats().BroadphasePairs, expected());
    }
}

} // namespace
