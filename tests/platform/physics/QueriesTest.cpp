/*
 * Places colliders at known coordinates in a fresh World and checks what overlap, sphere cast and
 * ray queries report about them. Several tests share Row, whose even spacing lets expected
 * distances be worked out by hand, and Names turns results into object names so a failure prints
 * readable lists. Queries write into a buffer supplied by the caller and return a count, so
 * results are cut to that count before comparison. Overlaps are expected in creation order and
 * sweeps in order of distance. Most of the queries run without a prior Tick, so they also depend
 * on colliders being visible before a step has run.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/camera/Camera.h"

namespace {

using Engine::Collider;
using Engine::RaycastHit;
using PhysicsTest::World;

// Keeps the order of the results, because the tests compare order as well as content. A null entry
// becomes "<null>", so a counted but unfilled slot fails the comparison instead of crashing the
// test.
std::vector<std::string> Names(std::span<Collider* const> colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders) names.push_back(c ? c->GetSceneObject().GetName() : "<null>");
    return names;
}

std::vector<std::string> Names(std::span<const RaycastHit> hits) {
    std::vector<std::string> names;
    for (const RaycastHit& h : hits)
        names.push_back(h.Collider ? h.Collider->GetSceneObject().GetName() : "<null>");
    return names;
}

// Five unit spheres on the x axis at x = 0, 2, 4, 6, 8; "S1" and "S3" are on layer 8, "S2" is a trigger.
struct Row {
    // Creation order matches x order, which the overlap tests rely on. Sphere i spans 2i - 0.5 to
    // 2i + 0.5, leaving gaps one unit wide. S0, S2 and S4 stay on the default layer, so mask 1u
    // selects them.
    explicit Row(World& w) {
        for (int i = 0; i < 5; ++i) {
            auto& s =
                w.Sphere("S" + std::to_string(i), {2.0f * static_cast<float>(i), 0.0f, 0.0f}, 0.5f, i == 2);
            if (i == 1 || i == 3) s.GetSceneObject().SetLayer(8);
        }
    }
};

TEST(Overlap, FindsTouchingCollidersByMaskAndTriggerFlagInJoiningOrder) {
    World w;
    Row row(w);
    const uint32_t all = Engine::PhysicsWorld::AllLayers;
    struct Case {
        const char* Name;
        glm::vec3 Center;
        float Radius;
        uint32_t Mask;
        bool Triggers;
        std::vector<std::string> Expected;
    };
    // In the gap case the probe covers x from 0.6 to 1.4, between S0 ending at 0.5 and S1 starting
    // at 1.5. Radius 0.55 widens that to 0.45 through 1.55, which reaches both.
    const Case cases[] = {
        // Reaches x in [0.7, 7.7]: S0 (up to x = 0.5) is just out of reach, S4 (from 7.5) just in.
        {"everything in reach", {4.2f, 0.0f, 0.0f}, 3.5f, all, true, {"S1", "S2", "S3", "S4"}},
        {"no triggers", {4.2f, 0.0f, 0.0f}, 3.5f, all, false, {"S1", "S3", "S4"}},
        {"layer 8 only", {4.2f, 0.0f, 0.0f}, 3.5f, 1u << 8, true, {"S1", "S3"}},
        {"everything but layer 8", {4.2f, 0.0f, 0.0f}, 3.5f, ~(1u << 8), true, {"S2", "S4"}},
        {"gap between spheres", {1.0f, 0.0f, 0.0f}, 0.4f, all, true, {}},
        {"just touching one", {1.0f, 0.0f, 0.0f}, 0.55f, all, true, {"S0", "S1"}},
        {"empty mask", {4.0f, 0.0f, 0.0f}, 3.0f, 0u, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::array<Collider*, 8> buffer{};
        const int count = w.Physics.OverlapSphere(c.Center, c.Radius, buffer, c.Mask, c.Triggers);
        // Only the first count slots are compared; the rest of the eight are still null and would
        // show up as "<null>".
        EXPECT_EQ(Names(std::span(buffer).first(static_cast<std::size_t>(count))), c.Expected);
    }
}

TEST(Overlap, MoreHitsThanTheBufferHoldsFillsItWithTheFirstAndWritesNoFurther) {
    World w;
    Row row(w);
    std::array<Collider*, 4> storage{};
    // The query sees two of the four slots, so storage[2] reveals a write past the end of the
    // span.
    const std::span<Collider*> buffer = std::span(storage).first(2);
    const int count = w.Physics.OverlapSphere({4.0f, 0.0f, 0.0f}, 10.0f, buffer);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Names(buffer), (std::vector<std::string>{"S0", "S1"}));
    EXPECT_EQ(storage[2], nullptr);
    // The result counts entries written, not colliders in reach: an empty span gives 0 although
    // all five spheres are within the radius.
    EXPECT_EQ(w.Physics.OverlapSphere({4.0f, 0.0f, 0.0f}, 10.0f, std::span<Collider*>()), 0);
}

TEST(Overlap, SeesCollidersMovedCreatedOrScaledSinceTheLastStep) {
    World w;
    auto& a = w.Sphere("A", {0.0f, 0.0f, 0.0f});
    // One step runs with A at the origin. No Tick follows, so each later change has to be picked
    // up by the query itself.
    w.Tick();
    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(w.Physics.OverlapSphere({5.0f, 0.0f, 0.0f}, 0.1f, buffer), 0);
    a.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(w.Physics.OverlapSphere({5.0f, 0.0f, 0.0f}, 0.1f, buffer), 1);
    w.Sphere("B", {9.0f, 0.0f, 0.0f});
    EXPECT_EQ(w.Physics.OverlapSphere({9.0f, 0.0f, 0.0f}, 0.1f, buffer), 1);
    // Scale grows the shape: radius 0.5 x 4 reaches x = 7.
    a.GetTransform().SetLocalScale(glm::vec3(4.0f));
    // The probe covers x from 6.85 to 6.95. Unscaled, A would end at 5.5, and B only starts at
    // 8.5, so the single hit proves that the new scale is used.
    EXPECT_EQ(w.Physics.OverlapSphere({6.9f, 0.0f, 0.0f}, 0.05f, buffer), 1);
    EXPECT_EQ(buffer[0], &a);
}

TEST(SphereCast, ReportsEveryColliderAlongTheSweepNearestFirstWithDistances) {
    World w;
    Row row(w);
    // A sphere of radius 0.25 from x = -3 along +x meets sphere i when its centre is 0.75 short of 2i.
    std::array<RaycastHit, 8> hits{};
    const int count = w.Physics.SphereCastAll({-3.0f, 0.0f, 0.0f}, 0.25f, {1.0f, 0.0f, 0.0f}, hits, 20.0f);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].Collider->GetSceneObject().GetName(), "S" + std::to_string(i));
        // Distance is how far the centre of the cast sphere travels, while Point lies on the
        // surface that was hit. For S2 the centre moves 6.25 to x = 3.25, and the contact is 0.25
        // further on, at 3.5.
        EXPECT_NEAR(hits[i].Distance, 2.0f * i + 3.0f - 0.75f, 1e-3f);
        EXPECT_NEAR(hits[i].Point.x, 2.0f * i - 0.5f, 1e-3f);
        EXPECT_NEAR(hits[i].Normal.x, -1.0f, 1e-3f); // facing the caster
    }
}

TEST(SphereCast, MaskTriggersDistanceAndBufferLimitTheHits) {
    World w;
    Row row(w);
    const glm::vec3 from(-3.0f, 0.0f, 0.0f);
    const glm::vec3 along(2.0f, 0.0f, 0.0f); // any length: only the direction counts
    struct Case {
        const char* Name;
        uint32_t Mask;
        bool Triggers;
        float MaxDistance;
        std::size_t Buffer;
        std::vector<std::string> Expected;
    };
    // The sweep meets S0 to S4 after 2.25, 4.25, 6.25, 8.25 and 10.25, so a limit of 4.5 keeps
    // two. A buffer of three keeps the nearest three. With zero length the cast sphere stays at x
    // = -3, well short of S0.
    const Case cases[] = {
        {"layer 8", 1u << 8, true, 20.0f, 8, {"S1", "S3"}},
        {"no triggers", Engine::PhysicsWorld::AllLayers, false, 20.0f, 8, {"S0", "S1", "S3", "S4"}},
        {"short sweep", Engine::PhysicsWorld::AllLayers, true, 4.5f, 8, {"S0", "S1"}},
        {"buffer of three", Engine::PhysicsWorld::AllLayers, true, 20.0f, 3, {"S0", "S1", "S2"}},
        {"zero-length sweep finds nothing in the open", Engine::PhysicsWorld::AllLayers, true, 0.0f, 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::array<RaycastHit, 8> storage{};
        const auto buffer = std::span(storage).first(c.Buffer);
        const int count =
            w.Physics.SphereCastAll(from, 0.25f, along, buffer, c.MaxDistance, c.Mask, c.Triggers);
        EXPECT_EQ(Names(buffer.first(static_cast<std::size_t>(count))), c.Expected);
        // A full-size buffer has no slot behind it, and storage[8] would be out of range, so the
        // overrun check applies only to shorter buffers.
        if (c.Buffer < storage.size()) {
            EXPECT_TRUE(storage[c.Buffer].Collider.IsNull());
        }
    }
    RaycastHit first;
    // Mask ~1u drops layer 0 and with it S0, which leaves S1 as the nearest hit.
    ASSERT_TRUE(w.Physics.SphereCast(from, 0.25f, along, first, 20.0f, ~1u));
    EXPECT_EQ(first.Collider->GetSceneObject().GetName(), "S1");
    EXPECT_FALSE(w.Physics.SphereCast(from, 0.25f, {0.0f, 1.0f, 0.0f}, first));
    // A zero vector has no direction to sweep along; the query is expected to return false.
    EXPECT_FALSE(w.Physics.SphereCast(from, 0.25f, glm::vec3(0.0f), first));
}

TEST(SphereCast, CollidersOverlappingTheStartComeFirstAtDistanceZero) {
    World w;
    Row row(w);
    std::array<RaycastHit, 8> hits{};
    // The start sphere covers x from 3.95 to 4.45, inside S2. S0 and S1 lie behind the start and
    // are not reported.
    const int count = w.Physics.SphereCastAll({4.2f, 0.0f, 0.0f}, 0.25f, {1.0f, 0.0f, 0.0f}, hits, 20.0f);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(Names(std::span(hits).first(3)), (std::vector<std::string>{"S2", "S3", "S4"}));
    EXPECT_EQ(hits[0].Distance, 0.0f);
    // A collider overlapped at the start has no contact point along the sweep, so Point is the
    // start centre and Normal is the reversed direction. S3 follows after 5.5 - 0.25 - 4.2 = 1.05.
    EXPECT_EQ(hits[0].Point, glm::vec3(4.2f, 0.0f, 0.0f));
    EXPECT_EQ(hits[0].Normal, glm::vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_GT(hits[1].Distance, 0.0f);
}

TEST(Raycast, HitsTheNearestAcceptedColliderWithPointNormalAndDistance) {
    World w;
    Row row(w);
    struct Case {
        const char* Name;
        float FromX; // along +x
        uint32_t Mask;
        bool Triggers;
        float MaxDistance;
        const char* Expected; // nullptr: no hit
        float Distance;
    };
    // Distances run from FromX to the near surface: from x = 3 to S4 is 7.5 - 3 = 4.5. A ray
    // starting inside S0 does not report it; mask 1u then removes S1 and S3, the trigger flag
    // removes S2, and S4 is hit at 7.5.
    const Case cases[] = {
        {"nearest", -3.0f, Engine::PhysicsWorld::AllLayers, true, 100.0f, "S0", 2.5f},
        {"layer 8 skips S0", -3.0f, 1u << 8, true, 100.0f, "S1", 4.5f},
        {"trigger counts", 3.0f, Engine::PhysicsWorld::AllLayers, true, 100.0f, "S2", 0.5f},
        {"trigger skipped", 3.0f, Engine::PhysicsWorld::AllLayers, false, 100.0f, "S3", 2.5f},
        {"skipping layer 8 and triggers", 3.0f, ~(1u << 8), false, 100.0f, "S4", 4.5f},
        {"too short", -3.0f, Engine::PhysicsWorld::AllLayers, true, 2.4f, nullptr, 0.0f},
        {"starting inside S0", 0.0f, 1u, false, 100.0f, "S4", 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RaycastHit hit;
        const Engine::Ray ray({c.FromX, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        const bool found = w.Physics.Raycast(ray, hit, c.MaxDistance, c.Mask, c.Triggers);
        // This has to be fatal: a missed hit would leave no collider for the checks below to
        // dereference.
        ASSERT_EQ(found, c.Expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.Collider->GetSceneObject().GetName(), c.Expected);
        EXPECT_NEAR(hit.Distance, c.Distance, 1e-3f);
        EXPECT_NEAR(hit.Point.x, c.FromX + c.Distance, 1e-3f);
        EXPECT_NEAR(hit.Normal.x, -1.0f, 1e-3f);
        // With no Rigidbody involved, Transform is that of the collider's own object. The last
        // test in this file covers the case with a body.
        EXPECT_EQ(hit.Transform.Get(), &hit.Collider->GetTransform());
    }
}

TEST(Raycast, FromAScreenPointGoesThroughTheMainCamera) {
    World w;
    auto& target = w.Box("Target", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 1.0f});
    RaycastHit hit;
    EXPECT_FALSE(w.Physics.Raycast(glm::vec2(540.0f, 960.0f), hit)); // no camera yet

    auto& eye = w.Make("Eye", {0.0f, 0.0f, 0.0f});
    eye.SetTag(Engine::Camera::kMainCameraTag);
    eye.AddComponent<Engine::Camera>(); // looks along +z; 1080 x 1920 viewport
    // Pixel (540, 960) is the centre of the viewport, so the ray runs straight along +z and meets
    // the near face of the box at 10 - 0.5 = 9.5.
    ASSERT_TRUE(w.Physics.Raycast(glm::vec2(540.0f, 960.0f), hit));
    EXPECT_EQ(hit.Collider.Get(), &target);
    EXPECT_NEAR(hit.Point.z, 9.5f, 1e-3f);
    EXPECT_FALSE(w.Physics.Raycast(glm::vec2(5.0f, 5.0f), hit)); // the corner ray passes the box
}

TEST(Queries, CollidersOfOneBodyAreFoundSeparatelyWithTheirOwnLayers) {
    World w;
    auto& root = w.Make("Body", {0.0f, 0.0f, 0.0f});
    auto& body = root.AddComponent<Engine::Rigidbody>();
    // The Tick below runs a physics step, and gravity would move the body with both colliders away
    // from the positions probed.
    body.UseGravity = false;
    auto& left = w.Make("Left", {-2.0f, 0.0f, 0.0f}, &root).AddComponent<Engine::BoxCollider>();
    auto& right = w.Make("Right", {2.0f, 0.0f, 0.0f}, &root).AddComponent<Engine::SphereCollider>();
    right.GetSceneObject().SetLayer(8);
    w.Tick();

    std::array<Collider*, 4> found{};
    ASSERT_EQ(w.Physics.OverlapSphere({2.0f, 0.6f, 0.0f}, 0.2f, found), 1);
    EXPECT_EQ(found[0], &right);
    ASSERT_EQ(w.Physics.OverlapSphere({-2.0f, 0.6f, 0.0f}, 0.2f, found), 1);
    EXPECT_EQ(found[0], &left);
    // The mask is tested against the layer of the collider's own object. The root's layer was not
    // changed, yet masking out layer 8 hides Right.
    EXPECT_EQ(w.Physics.OverlapSphere({2.0f, 0.0f, 0.0f}, 0.2f, found, ~(1u << 8)), 0);

    RaycastHit hit;
    ASSERT_TRUE(w.Physics.Raycast(Engine::Ray({2.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}), hit));
    EXPECT_EQ(hit.Collider.Get(), &right);
    EXPECT_EQ(hit.Rigidbody.Get(), &body);
    // For a collider belonging to a body, Transform is the body's while Collider still names the
    // child that was hit.
    EXPECT_EQ(hit.Transform.Get(), &root.GetTransform());
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
}

} // namespace
