/*
 * Checks rotations, parenting and cached world values of transforms against numbers worked out by
 * hand. Vectors are compared within a small distance and quaternions without regard to sign,
 * through the two helpers at the top. Most of the expected positions rest on one parent placement,
 * set by MakeParent, whose mapping from local to world is simple enough to follow on paper. Most
 * transforms here stand alone, without a scene; the test of sibling order and paths builds named
 * objects in a SceneTest::World.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "SceneTestSupport.h"
#include "platform/scene/Rotation.h"
#include "platform/scene/Transform.h"

namespace {

using Engine::Euler;
using Engine::Transform;

// Absolute tolerance in the units of the compared value. Angles read back in degrees get a wider
// one of 1e-2.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float eps = kEps) {
    // Measures the distance between the points, not each component alone. A NaN makes the
    // comparison false, so it counts as a failure.
    if (glm::length(actual - expected) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(glm::quat a, glm::quat b) {
    // A unit quaternion and its negative are the same rotation, so a dot product of -1 passes like
    // +1: (1,0,0,0) and (-1,0,0,0) are equal here. Both inputs must have unit length.
    if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) <= kEps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (dot " << glm::dot(a, b) << ")";
}

TEST(Rotation, AxesFollowTheLeftHandedYUpConvention) {
    // +90 yaw turns forward (+z) to the right (+x); +90 pitch tips forward down; +90 roll turns +x to +y.
    EXPECT_TRUE(Near(Euler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
    // The same turn takes right (+x) to backward (-z).
    EXPECT_TRUE(Near(Euler({0, 90, 0}) * glm::vec3(1, 0, 0), {0, 0, -1}));
    EXPECT_TRUE(Near(Euler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));
    EXPECT_TRUE(Near(Euler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0}));
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    // +x: roll 90 -> +y, then pitch 90 -> +z, then yaw 90 -> +x. Any other order ends elsewhere.
    EXPECT_TRUE(Near(Euler({90, 90, 90}) * glm::vec3(1, 0, 0), {1, 0, 0}));
    // +z: roll leaves it, pitch 90 -> -y, yaw leaves -y.
    EXPECT_TRUE(Near(Euler({90, 90, 90}) * glm::vec3(0, 0, 1), {0, -1, 0}));
}

struct EulerCase {
    // Degrees as pitch, yaw and roll; values may be negative or beyond a full turn.
    glm::vec3 In;
    glm::vec3 Out; // the same rotation as read back, each angle in [0, 360)
};

void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "(" << c.In.x << ", " << c.In.y << ", " << c.In.z << ")";
}

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheAuthoredAngles) {
    const EulerCase& c = GetParam();
    const glm::vec3 back = Engine::ToEuler(Euler(c.In));
    // Compares plain numbers without wrapping, so 360 read back for an expected 0 would fail.
    EXPECT_TRUE(Near(back, c.Out, 1e-2f));
    // Several cases read back as a different triple; this shows that it still stands for the same
    // rotation.
    EXPECT_TRUE(SameRotation(Euler(back), Euler(c.In)));
}

// Negative angles gain a full turn: -30 becomes 330 and -10 becomes 350. At pitch 90, yaw and roll
// turn about the same axis, so yaw 30 and roll 20 read back as yaw 30 - 20 = 10 with roll 0. Pitch
// 100 becomes 180 - 100 = 80, with yaw and roll each turned by 180.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{-30, 200, -10}, {330, 200, 350}}, EulerCase{{45, -90, 180}, {45, 270, 180}},
                      EulerCase{{89, 359, 1}, {89, 359, 1}}, EulerCase{{0, 720 + 15, 0}, {0, 15, 0}},
                      // Straight down: roll folds into yaw, the rotation is kept.
                      EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 30, 20}, {90, 10, 0}},
                      // Pitch beyond 90 reads back as the equivalent triple.
                      EulerCase{{100, 0, 0}, {80, 180, 180}}));

class LookRotationCase : public ::testing::TestWithParam<glm::vec3> {};

// Names the cases by index, because GoogleTest takes only letters, digits and underscores in a
// case name, and a printed vector has signs and points.
std::string DescribeDirection(const ::testing::TestParamInfo<glm::vec3>& info) {
    return "Direction" + std::to_string(info.index);
}

TEST_P(LookRotationCase, PointsPlusZAlongForwardWithUpKeptUp) {
    const glm::vec3 forward = GetParam();
    const glm::quat q = Engine::LookRotation(forward, {0, 1, 0});
    // The input need not have unit length, so it is normalized for the comparison.
    EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), glm::normalize(forward)));
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(up, glm::normalize(forward)), 0.0f, kEps);
    // Looking almost straight up or down, world up gives no usable horizontal direction, so these
    // checks are left out. The steep (0.2, -5, 1) has a normalized y of about -0.98 and is still
    // checked; (0, 1, 0) and (0, -2, 0) are not.
    if (std::abs(glm::normalize(forward).y) < 0.99f) {
        EXPECT_GT(up.y, 0.0f) << "local up must lean towards world up";
        EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.0f, kEps) << "no roll: local right stays horizontal";
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, LookRotationCase,
                         ::testing::Values(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1),
                                           glm::vec3(-3, 0, -3), glm::vec3(1, 1, 1), glm::vec3(0.2f, -5, 1),
                                           glm::vec3(0, 1, 0), glm::vec3(0, -2, 0)),
                         DescribeDirection);

TEST(Rotation, LookRotationOfZeroIsIdentityAndBackwardsIsAHalfTurnAboutUp) {
    // A zero vector has no direction to look along. The glm constructor takes w first, so this
    // quaternion is the identity.
    EXPECT_TRUE(SameRotation(Engine::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
    // Opposite to +z, a half turn about any axis perpendicular to it would point the right way;
    // only the one about y keeps up in place.
    EXPECT_TRUE(SameRotation(Engine::LookRotation({0, 0, -1}), Euler({0, 180, 0})));
    EXPECT_TRUE(SameRotation(Engine::LookRotation({1, 0, 0}), Euler({0, 90, 0})));
    // A custom up rolls the rotation: up = +x while looking along +z is a roll of -90.
    EXPECT_TRUE(Near(Engine::LookRotation({0, 0, 1}, {1, 0, 0}) * glm::vec3(0, 1, 0), {1, 0, 0}));
}

// Parent at (1,2,3), yawed 90 degrees, scaled 2: it maps local (x,y,z) to (1,2,3) + 2 * (z, y, -x).
void MakeParent(Transform& parent) {
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
}

struct ParentCase {
    // Passed on to SetParent: true keeps the world placement and recomputes the local values,
    // false does the reverse.
    bool WorldPositionStays;
    // The child's expected local position once it has its parent.
    glm::vec3 Local;
    // Its expected world position at the same moment.
    glm::vec3 World;
};

void PrintTo(const ParentCase& c, std::ostream* os) {
    *os << (c.WorldPositionStays ? "stays" : "local kept");
}

class Parenting : public ::testing::TestWithParam<ParentCase> {};

TEST_P(Parenting, KeepsWorldPlacementOrLocalValues) {
    const ParentCase& c = GetParam();
    Transform parent;
    Transform child;
    MakeParent(parent);
    // Without a parent, local and world values are the same, so the child starts at world (5,0,0)
    // with yaw 30.
    child.SetLocalPosition({5, 0, 0});
    child.SetLocalEulerAngles({0, 30, 0});
    child.SetParent(&parent, c.WorldPositionStays);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_TRUE(Near(child.GetLocalPosition(), c.Local));
    EXPECT_TRUE(Near(child.GetPosition(), c.World));
    // If the local yaw of 30 is kept, the parent's 90 is added to it, which gives 120.
    const float worldYaw = c.WorldPositionStays ? 30.0f : 120.0f;
    EXPECT_TRUE(SameRotation(child.GetRotation(), Euler({0, worldYaw, 0})));
    // Keeping the world size under a parent of scale 2 takes a local scale of 0.5; keeping the
    // local scale of 1 doubles the size.
    EXPECT_TRUE(Near(child.GetLossyScale(), c.WorldPositionStays ? glm::vec3(1) : glm::vec3(2)));

    // Back to the root keeping the world placement.
    const glm::vec3 world = child.GetPosition();
    child.SetParent(nullptr, true);
    EXPECT_TRUE(Near(child.GetLocalPosition(), world));
    EXPECT_TRUE(SameRotation(child.GetLocalRotation(), Euler({0, worldYaw, 0})));
    // Detaching must also take the child out of the parent's list.
    EXPECT_EQ(parent.GetChildCount(), 0);
}

// World kept: (5,0,0) - (1,2,3) = (4,-2,-3), which equals 2 * (z, y, -x) for local (1.5,-1,2).
// Local kept: (1,2,3) + 2 * (0,0,-5) = (1,2,-7).
INSTANTIATE_TEST_SUITE_P(Cases, Parenting,
                         ::testing::Values(ParentCase{true, {1.5f, -1, 2}, {5, 0, 0}},
                                           ParentCase{false, {5, 0, 0}, {1, 2, -7}}));

TEST(TransformMath, PointsAndDirectionsThroughANestedHierarchy) {
    Transform root, middle, leaf;
    MakeParent(root);
    middle.SetParent(&root, false);
    middle.SetLocalPosition({0, 0, 1});
    // Cancels the root's yaw of 90, so below middle only the scale of 2 and the offset remain.
    middle.SetLocalEulerAngles({0, -90, 0});
    leaf.SetParent(&middle, false);
    leaf.SetLocalPosition({0, 1, 0});
    // middle sits at (1,2,3) + 2*(1,0,0) = (3,2,3) facing world +z again; leaf 2 m above it.
    EXPECT_TRUE(Near(middle.GetPosition(), {3, 2, 3}));
    EXPECT_TRUE(Near(leaf.GetPosition(), {3, 4, 3}));
    // The local step of 1 along x is doubled by the root's scale: (3,4,3) + (2,0,0).
    EXPECT_TRUE(Near(leaf.TransformPoint({1, 0, 0}), {5, 4, 3}));
    EXPECT_TRUE(Near(leaf.TransformDirection({1, 0, 0}), {1, 0, 0})) << "directions ignore scale";
    EXPECT_TRUE(Near(leaf.TransformVector({1, 0, 0}), {2, 0, 0})) << "vectors are scaled";
    EXPECT_TRUE(Near(root.TransformDirection({0, 0, 1}), root.Forward()));
    EXPECT_TRUE(Near(root.Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(root.Right(), {0, 0, -1}));
    EXPECT_TRUE(Near(root.Up(), {0, 1, 0}));
    // Converting to world space and back must return the input, for the origin as well as for
    // mixed signs and larger values.
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(1, -2, 7), glm::vec3(-40, 3, 0.5f)}) {
        EXPECT_TRUE(Near(leaf.InverseTransformPoint(leaf.TransformPoint(p)), p));
        EXPECT_TRUE(Near(leaf.InverseTransformDirection(leaf.TransformDirection(p)), p));
    }
}

TEST(TransformMath, WorldSettersWriteTheLocalValuesThatProduceThem) {
    Transform parent, child;
    MakeParent(parent);
    child.SetParent(&parent, false);
    child.SetPosition({5, 0, 0});
    // The same placement as in the Parenting case that keeps the world position, reached through
    // the setter.
    EXPECT_TRUE(Near(child.GetLocalPosition(), {1.5f, -1, 2}));
    child.SetEulerAngles({0, 45, 0});
    // World yaw 45 less the parent's 90.
    EXPECT_TRUE(SameRotation(child.GetLocalRotation(), Euler({0, -45, 0})));
    EXPECT_TRUE(Near(child.GetEulerAngles(), {0, 45, 0}, 1e-2f));
    child.SetLossyScale({4, 1, 1});
    // Each world factor is divided by the parent's 2.
    EXPECT_TRUE(Near(child.GetLocalScale(), {2, 0.5f, 0.5f}));
    child.SetPositionAndRotation({1, 2, 5}, Euler({0, 90, 0}));
    // (1,2,5) lies 2 along world z from the parent. Since the parent maps local x to -2z, that is
    // local x = -1. The world rotation equals the parent's, so the local one is the identity.
    EXPECT_TRUE(Near(child.GetLocalPosition(), {-1, 0, 0}));
    EXPECT_TRUE(SameRotation(child.GetLocalRotation(), glm::quat(1, 0, 0, 0)));
}

TEST(TransformMath, CachedWorldMatrixFollowsAncestorChanges) {
    Transform a, b, c;
    b.SetParent(&a);
    c.SetParent(&b);
    c.SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(c.GetPosition(), {0, 0, 1}));
    // Reading the position computed the world matrix and cleared the dirty flag.
    EXPECT_FALSE(c.IsWorldDirty());
    a.SetLocalPosition({10, 0, 0});
    // The change at the top marks the whole chain below it at once, before anything is read.
    EXPECT_TRUE(b.IsWorldDirty());
    EXPECT_TRUE(c.IsWorldDirty());
    EXPECT_TRUE(Near(c.GetPosition(), {10, 0, 1}));
    a.SetLocalEulerAngles({0, 90, 0});
    // Yaw 90 on a turns c's offset from +z to +x: (10,0,0) + (1,0,0).
    EXPECT_TRUE(Near(c.GetPosition(), {11, 0, 0}));
    EXPECT_TRUE(Near(c.Forward(), {1, 0, 0}));
    // Reading the child first cleans the ancestors too; a later change must still reach the child.
    b.SetLocalPosition({0, 5, 0});
    EXPECT_TRUE(Near(c.GetPosition(), {11, 5, 0}));
    // Keeps b's local (0,5,0), which now counts from the world origin. Losing a's offset and yaw
    // must reach c too, although c itself was not touched.
    b.SetParent(nullptr, false);
    EXPECT_TRUE(Near(c.GetPosition(), {0, 5, 1}));
}

TEST(TransformMath, TranslateRotateAndLookAt) {
    Transform t;
    t.SetLocalEulerAngles({0, 90, 0});
    // Without a space argument the step follows the transform's own axes.
    t.Translate({0, 0, 2}); // own forward is world +x
    EXPECT_TRUE(Near(t.GetPosition(), {2, 0, 0}));
    t.Translate({0, 0, 2}, Engine::Space::World);
    EXPECT_TRUE(Near(t.GetPosition(), {2, 0, 2}));
    t.Rotate({0, 90, 0});
    // Yaw 90 + 90 = 180, so forward points to -z.
    EXPECT_TRUE(Near(t.Forward(), {0, 0, -1}));
    // From (2,0,2) the target lies straight along +z.
    t.LookAt({2, 0, 10});
    EXPECT_TRUE(Near(t.Forward(), {0, 0, 1}));
    t.LookAt({2, 0, 2}); // its own position: no direction, no change
    EXPECT_TRUE(Near(t.Forward(), {0, 0, 1}));
}

TEST(TransformHierarchy, SiblingOrderAndFindByPath) {
    SceneTest::World w;
    Engine::SceneObject& root = w.Make("Root");
    Engine::SceneObject& body = w.Make("Body", &root);
    Engine::SceneObject& head = w.Make("Head", &body);
    Engine::SceneObject& legs = w.Make("Legs", &root);
    // Looking up a path must find inactive objects too.
    legs.SetActive(false);
    struct PathCase {
        const char* Path;
        Engine::SceneObject* Expected;
    };
    // The first name must be a direct child, so "Head" alone finds nothing. An empty path is the
    // object itself, but an empty name within a path, from a leading, trailing or doubled slash,
    // matches nothing.
    for (const PathCase& c :
         {PathCase{"Body/Head", &head}, PathCase{"Body", &body}, PathCase{"", &root}, PathCase{"Legs", &legs},
          PathCase{"Body/Missing", nullptr}, PathCase{"Head", nullptr}, PathCase{"Body/", nullptr},
          PathCase{"/Body", nullptr}, PathCase{"Body//Head", nullptr}}) {
        EXPECT_EQ(root.Find(c.Path), c.Expected) << c.Path;
    }
    // A path from the scene starts with the name of a root object.
    EXPECT_EQ(w.Scene.Find("Root/Body/Head"), &head);
    EXPECT_EQ(root.GetTransform().Find("Body/Head"), &head.GetTransform());
    // A transform without a scene object returns null for the empty path, and not itself.
    EXPECT_EQ(Transform().Find(""), nullptr);
    EXPECT_EQ(legs.GetTransform().GetSiblingIndex(), 1);
    // Legs moves from index 1 to 0 and pushes Body from 0 to 1.
    legs.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &legs);
    EXPECT_EQ(body.GetTransform().GetSiblingIndex(), 1);
    // True at any depth: Head is a grandchild of Root.
    EXPECT_TRUE(head.GetTransform().IsChildOf(root.GetTransform()));
    EXPECT_FALSE(root.GetTransform().IsChildOf(head.GetTransform()));
    EXPECT_EQ(head.GetTransform().GetRoot(), &root.GetTransform());
}

TEST(TransformHierarchyDeathTest, ParentInsideOwnSubtreeIsRefused) {
    Transform a, b;
    b.SetParent(&a);
    // Putting a under its own child would close a loop. EXPECT_DEATH runs the call in a child
    // process, which must die with "subtree" in its error output; a and b in this process stay as
    // they were.
    EXPECT_DEATH(a.SetParent(&b), "subtree");
}

} // namespace
