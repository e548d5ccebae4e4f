/*
 * Checks the signed gap between two world-space shapes: positive when apart, zero when touching,
 * negative when they overlap. Small builders fill in the parameters a shape kind does not use, so
 * a case states just what matters to it. A table of pairs with hand-worked gaps is measured in
 * both argument orders, and a second test covers shapes further apart than the caller's limit. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ShapeOverlap.h"

namespace {

using Engine::CapsuleDirection;
using Engine::ColliderShape;
using Engine::ShapeGap;
using Engine::WorldShape;

WorldShape Box(glm::vec3 at, glm::vec3 half, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    return WorldShape::Make(ColliderShape::Box, at, rotation, half, 0.0f, 0.0f, CapsuleDirection::Y);
}
WorldShape Sphere(glm::vec3 at, float radius) {
    return WorldShape::Make(ColliderShape::Sphere, at, glm::quat(1, 0, 0, 0), glm::vec3(0.0f), radius, 0.0f,
                            CapsuleDirection::Y);
}
// The half height is that of the middle line and leaves out the round caps, so a tip lies
// halfHeight + radius from the centre. At y 2 with radius 0.25 and half height 1 the lower tip is
// at 0.75, which is 0.25 above a box whose top is at 0.5.
WorldShape Capsule(glm::vec3 at, float radius, float halfHeight, CapsuleDirection axis,
                   glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    return WorldShape::Make(ColliderShape::Capsule, at, rotation, glm::vec3(0.0f), radius, halfHeight, axis);
}
glm::quat AroundZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

TEST(ShapeGap, EveryShapePairMeasuresItsGapWhicheverSideComesFirst) {
    const glm::vec3 half(0.5f);
    struct Case {
        const char* Name;
        WorldShape A, B;
        float Gap;
    };
    // A sphere centred inside the box expects minus its radius (-0.1), with nothing added for the
    // 0.3 to the nearest face. Overlapping boxes expect the smallest overlap of the axes: 0.2
    // along x, against 0.9 along y.
    const Case cases[] = {
        {"boxes apart along x", Box({0, 0, 0}, half), Box({2, 0, 0}, half), 1.0f},
        {"boxes face to face", Box({0, 0, 0}, half), Box({1, 0, 0}, half), 0.0f},
        {"boxes overlapping", Box({0, 0, 0}, half), Box({0.8f, 0.1f, 0}, half), -0.2f},
        // A corner of the turned box reaches 0.5 * sqrt(2) towards the other.
        {"turned box's corner inside", Box({0, 0, 0}, half), Box({1.2f, 0, 0}, half, AroundZ(45)), -0.00711f},
        {"turned box's corner short", Box({0, 0, 0}, half), Box({1.3f, 0, 0}, half, AroundZ(45)), 0.09289f},
        {"sphere off a face", Box({0, 0, 0}, half), Sphere({1.5f, 0, 0}, 0.5f), 0.5f},
        {"sphere off an edge", Box({0, 0, 0}, half), Sphere({1, 1, 0}, 0.5f), 0.20711f},
        {"sphere inside a box", Box({0, 0, 0}, half), Sphere({0.2f, 0, 0}, 0.1f), -0.1f},
        {"upright capsule beside a box", Box({0, 0, 0}, half), Capsule({1, 0, 0}, 0.25f, 1.0f, CapsuleDirection::Y),
         0.25f},
        {"capsule tip above a box", Box({0, 0, 0}, half), Capsule({0, 2, 0}, 0.25f, 1.0f, CapsuleDirection::Y),
         0.25f},
        {"lying capsule through a box", Box({0, 0, 0}, half),
         Capsule({0, 0.6f, 0}, 0.25f, 2.0f, CapsuleDirection::X), -0.15f},
        {"turned capsule past a box's edge", Box({0, 0, 0}, half),
         Capsule({1, 1, 0}, 0.1f, 1.0f, CapsuleDirection::Y, AroundZ(45)), 0.60711f},
        {"spheres apart", Sphere({0, 0, 0}, 0.5f), Sphere({0, 0, 3}, 1.0f), 1.5f},
        {"sphere beside a capsule's middle", Sphere({0, 0, 1}, 0.5f), Capsule({0, 0, 0}, 0.25f, 1.0f, CapsuleDirection::Y),
         0.25f},
        {"sphere past a capsule's end", Sphere({0, 3, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 1.0f, CapsuleDirection::Y),
         1.0f},
        {"parallel capsules", Capsule({0, 0, 0}, 0.25f, 1.0f, CapsuleDirection::Y),
         Capsule({1, 0.5f, 0}, 0.25f, 1.0f, CapsuleDirection::Y), 0.5f},
        {"crossed capsules", Capsule({0, 0, 0}, 0.25f, 1.0f, CapsuleDirection::X),
         Capsule({0, 0, 0.4f}, 0.25f, 1.0f, CapsuleDirection::Y), -0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The limit of 10 is above all the gaps in the table, so exact values are expected.
        EXPECT_NEAR(ShapeGap(c.A, c.B, 10.0f), c.Gap, 1e-3f);
        EXPECT_NEAR(ShapeGap(c.B, c.A, 10.0f), c.Gap, 1e-3f);
    }
}

TEST(ShapeGap, FarShapesAreSettledByTheirBoundingSpheres) {
    const WorldShape box = Box({0, 0, 0}, glm::vec3(0.5f));
    const WorldShape capsule = Capsule({30, 0, 0}, 0.5f, 1.0f, CapsuleDirection::Y);
    // Past the limit the result need not be exact, but it must still be greater than the limit.
    EXPECT_GT(ShapeGap(box, capsule, 0.02f), 0.02f);
    EXPECT_NEAR(ShapeGap(box, capsule, 100.0f), 29.0f, 1e-3f); // within the limit: exact
}

} // namespace
