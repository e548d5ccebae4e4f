/*
 * Steps small physics worlds and checks how rigid bodies move: falling and resting, switching
 * between kinematic and dynamic, force modes, constraints, teleporting, bad mass and
 * repeatability. Most tests build a fresh world, add a crate through a shared helper, change the
 * body, tick a known number of steps and compare with a value worked out by hand. Changes and
 * forces are set between ticks and show their effect once the next step has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/services/Log.h"

namespace {

using Engine::ForceMode;
using Engine::Rigidbody;
using Engine::RigidbodyConstraints;
using PhysicsTest::World;

// Expected values take one tick to be one step of this length under this gravity. If the world's
// step or gravity differs, the hand-worked numbers here no longer hold.
constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

// Two references to components on the same object. It owns neither, so it must not outlive the
// world that made them.
struct Falling {
    Engine::BoxCollider& Box;
    Rigidbody& Body;
};

// The mass is passed on unchecked, which lets a test hand in zero.
Falling MakeFalling(World& w, glm::vec3 position, float mass = 1.0f) {
    auto& box = w.Box("Crate", position);
    auto& body = box.GetSceneObject().AddComponent<Rigidbody>();
    body.Mass = mass;
    return {box, body};
}

float Y(const Engine::Component& c) {
    return c.GetTransform().GetPosition().y;
}

TEST(Bodies, DynamicBodyFallsUnderGravityLandsOnTheFloorAndRests) {
    World w;
    w.Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}); // top at y = 0
    Falling crate = MakeFalling(w, {0.0f, 3.0f, 0.0f});

    // Free fall: after n steps of semi-implicit Euler the drop is g dt^2 n(n+1)/2.
    const int n = 20;
    w.Tick(n);
    // With n = 20 the drop is 9.81 * 0.0004 * 210 = 0.824, leaving the centre near 2.176. That is
    // well above the resting height of 0.5, so the floor has not yet affected the fall.
    const float drop = kG * kDt * kDt * static_cast<float>(n * (n + 1)) / 2.0f;
    EXPECT_NEAR(Y(crate.Box), 3.0f - drop, 1e-3f);
    EXPECT_NEAR(crate.Body.GetVelocity().y, -kG * kDt * n, 1e-3f);

    w.Tick(150);
    EXPECT_NEAR(Y(crate.Box), 0.5f, 0.02f); // resting on its bottom face
    EXPECT_LT(glm::length(crate.Body.GetVelocity()), 0.05f);
    // Compared with a later position to catch slow sinking or jitter that the wider tolerance
    // above would let through.
    const float rested = Y(crate.Box);
    w.Tick(50);
    EXPECT_NEAR(Y(crate.Box), rested, 1e-3f);
}

TEST(Bodies, MakingABodyKinematicStopsItAndMakingItDynamicAgainDropsItFromRest) {
    World w;
    Falling crate = MakeFalling(w, {0.0f, 10.0f, 0.0f});
    w.Tick(10);
    const float before = Y(crate.Box);
    ASSERT_LT(before, 10.0f);

    crate.Body.IsKinematic = true;
    w.Tick(20);
    EXPECT_FLOAT_EQ(Y(crate.Box), before);

    // Kinematic bodies follow their transform.
    crate.Box.GetTransform().SetPosition({1.0f, 8.0f, 0.0f});
    w.Tick();
    EXPECT_EQ(crate.Box.GetTransform().GetPosition(), glm::vec3(1.0f, 8.0f, 0.0f));

    // The ten steps of falling had built up about -1.96 m/s. That speed must not come back: one
    // step from rest gives only -0.196.
    crate.Body.IsKinematic = false;
    w.Tick();
    EXPECT_NEAR(crate.Body.GetVelocity().y, -kG * kDt, 1e-4f); // one step of gravity from rest
    EXPECT_NEAR(Y(crate.Box), 8.0f - kG * kDt * kDt, 1e-4f);
    EXPECT_FLOAT_EQ(crate.Box.GetTransform().GetPosition().x, 1.0f);
}

TEST(Bodies, ForceModesScaleByMassAndStepAsDocumented) {
    struct Case {
        ForceMode Mode;
        float Mass;
        float Push;
        float ExpectedSpeed; // after one step
    };
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f, 6.0f, 3.0f},                // J / m
        {ForceMode::VelocityChange, 2.0f, 6.0f, 6.0f},         // v
        {ForceMode::Force, 2.0f, 100.0f, 100.0f / 2.0f * kDt}, // F / m * dt
        {ForceMode::Acceleration, 2.0f, 100.0f, 100.0f * kDt}, // a * dt
    };
    // Mass 2 tells the modes apart: an impulse of 6 gives 3 m/s while a velocity change of 6 gives
    // 6, and a force of 100 gives 1 m/s where an acceleration of 100 gives 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        World w;
        Falling crate = MakeFalling(w, {0.0f, 0.0f, 0.0f}, c.Mass);
        crate.Body.UseGravity = false;
        w.Tick();
        crate.Body.AddForce({c.Push, 0.0f, 0.0f}, c.Mode);
        EXPECT_EQ(crate.Body.GetVelocity(), glm::vec3(0.0f)); // nothing happens before the step
        w.Tick();
        EXPECT_NEAR(crate.Body.GetVelocity().x, c.ExpectedSpeed, 1e-4f);
        w.Tick();
        // Impulses act once; continuous forces only during the step they were added for.
        EXPECT_NEAR(crate.Body.GetVelocity().x, c.ExpectedSpeed, 1e-4f);
    }
}

TEST(Bodies, ImpulseAtAPointOffTheCentreAlsoTurnsTheBody) {
    World w;
    Falling crate = MakeFalling(w, {0.0f, 0.0f, 0.0f});
    crate.Body.UseGravity = false;
    w.Tick();
    // +x push at the top: the body turns about -z (right-handed angular velocity).
    crate.Body.AddForceAtPosition({1.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, ForceMode::Impulse);
    w.Tick();
    // The lever arm (0, 0.5, 0) crossed with the push (1, 0, 0) gives (0, 0, -0.5), hence the
    // negative z spin. The linear speed is still J / m, as if pushed at the centre.
    EXPECT_NEAR(crate.Body.GetVelocity().x, 1.0f, 1e-4f);
    EXPECT_LT(crate.Body.GetAngularVelocity().z, -0.1f);

    Falling central = MakeFalling(w, {5.0f, 0.0f, 0.0f});
    central.Body.UseGravity = false;
    w.Tick();
    // The point is in world space and equals this crate's centre, so there is no lever arm and no
    // spin. The crate stands 5 m away so that the first one, still drifting, cannot touch it.
    central.Body.AddForceAtPosition({1.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    w.Tick();
    EXPECT_NEAR(glm::length(central.Body.GetAngularVelocity()), 0.0f, 1e-6f);
}

TEST(Bodies, GravityFlagConstraintsAndKinematicBodiesKeepABodyFromFalling) {
    struct Case {
        const char* Name;
        void (*Set)(Rigidbody&);
        bool Falls;
        bool PushedSideways; // by an x impulse
    };
    const Case cases[] = {
        {"plain", [](Rigidbody&) {}, true, true},
        {"no gravity", [](Rigidbody& b) { b.UseGravity = false; }, false, true},
        {"frozen y", [](Rigidbody& b) { b.Constraints = RigidbodyConstraints::FreezePositionY; }, false,
         true},
        {"frozen position", [](Rigidbody& b) { b.Constraints = RigidbodyConstraints::FreezePosition; }, false,
         false},
        {"kinematic", [](Rigidbody& b) { b.IsKinematic = true; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World w;
        Falling crate = MakeFalling(w, {0.0f, 5.0f, 0.0f});
        c.Set(crate.Body);
        // Pushed before the world's first tick, so the push has to last until the body is first
        // stepped.
        crate.Body.AddForce({2.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
        w.Tick(10);
        const glm::vec3 p = crate.Box.GetTransform().GetPosition();
        // Ten steps of free fall drop 0.216 m and 2 m/s sideways covers 0.4 m, so a threshold of
        // 0.1 separates moving from held.
        EXPECT_EQ(p.y < 5.0f - 0.1f, c.Falls) << p.y;
        EXPECT_EQ(p.x > 0.1f, c.PushedSideways) << p.x;
    }
}

TEST(Bodies, MovingTheTransformOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
    World w;
    Falling crate = MakeFalling(w, {0.0f, 0.0f, 0.0f});
    crate.Body.UseGravity = false;
    crate.Body.SetVelocity({1.0f, 0.0f, 0.0f});
    w.Tick(5);
    crate.Box.GetTransform().SetPosition({0.0f, 0.0f, 7.0f});
    w.Tick();
    const glm::vec3 p = crate.Box.GetTransform().GetPosition();
    // One step at 1 m/s from the new x of 0 gives 0.02. A lost velocity would leave 0, and an
    // ignored teleport would give 0.12.
    EXPECT_NEAR(p.x, kDt, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 7.0f);
}

TEST(Bodies, NonPositiveMassIsLoggedOnceAndReplaced) {
    Engine::Log::ScopedCapture capture;
    World w;
    Falling crate = MakeFalling(w, {0.0f, 0.0f, 0.0f}, 0.0f);
    w.Tick(3);
    // Three steps with the same bad mass must give one message naming the object, not one per
    // step.
    EXPECT_EQ(capture.Count("Crate"), 1);
    EXPECT_LT(Y(crate.Box), 0.0f); // still a falling body
}

// Several bodies tumbling onto a floor and each other.
std::vector<glm::vec3> RunPile() {
    World w;
    w.Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    std::vector<Engine::Transform*> bodies;
    for (int i = 0; i < 6; ++i) {
        // Columns repeat every three bodies, so body 3 starts above body 0 but shifted 0.6 in z.
        // The offsets and tilts make the hits off-centre, which exercises rotation as well.
        const glm::vec3 at(0.3f * static_cast<float>(i % 3), 1.0f + 1.2f * static_cast<float>(i), 0.2f * i);
        // The casts give both branches of the conditional one common type; odd indices are
        // spheres, even ones boxes.
        Engine::Collider& shape = i % 2 ? static_cast<Engine::Collider&>(w.Sphere("S", at))
                                        : static_cast<Engine::Collider&>(w.Box("B", at));
        shape.GetTransform().SetEulerAngles({10.0f * i, 20.0f * i, 0.0f});
        shape.GetSceneObject().AddComponent<Rigidbody>().Mass = 1.0f + static_cast<float>(i);
        bodies.push_back(&shape.GetTransform());
    }
    w.Tick(120);
    std::vector<glm::vec3> result;
    // Positions are copied out because the transforms belong to objects in the local world, which
    // ends with this function.
    for (Engine::Transform* t : bodies) result.push_back(t->GetPosition());
    return result;
}

TEST(Bodies, SameSceneSteppedTheSameWayGivesBitIdenticalResults) {
    const std::vector<glm::vec3> first = RunPile();
    const std::vector<glm::vec3> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    // Compared without tolerance, since even a tiny difference in one step can grow through later
    // collisions.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "body " << i;
}

} // namespace
