/*
 * Exercises two helpers on real scene hierarchies: a search for a component on an object and then
 * up through its ancestors, and a single step of an object towards a world position with optional
 * turning. Tables of cases cover the ordinary outcomes, while separate tests cover missing,
 * destroyed and inactive objects, a transformed parent and a step of zero length. No loop is
 * ticked, so each effect must be visible as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/scene/Rotation.h"
#include "platform/scene/SceneManager.h"
#include "utils/SceneObjectExtensions.h"
#include "view/EntityRef.h"

namespace {

using Modules::Utils::TryGetComponentInParent;
using Modules::ViewHub::EntityRef;

class Marker : public Engine::Component {};

struct SceneFixture : ::testing::Test {
    // Manager is already constructed when this body runs, although it is declared last, so the
    // scene exists before a test makes its first object.
    SceneFixture() { Manager.CreateScene("Main", 1); }
    Engine::SceneObject& Make(const std::string& name, Engine::SceneObject* parent = nullptr) {
        return Manager.CreateObject(name, parent);
    }
    // The id is only a label by which a test recognises the component again; no entity world
    // stands behind it.
    EntityRef& Bind(Engine::SceneObject& object, int id) {
        EntityRef& ref = object.AddComponent<EntityRef>();
        ref.Entity = {id, 1};
        return ref;
    }
    Engine::SceneManager Manager;
};

// ---- TryGetComponentInParent -------------------------------------------------------------------

class ParentLookupEdges : public SceneFixture {};

// A chain root > middle > leaf; each case binds an EntityRef on some of them and looks up from one.
struct LookupCase {
    const char* Name;
    std::vector<int> BoundLevels; // 0 root, 1 middle, 2 leaf
    int From;                     // level the lookup starts at
    std::optional<int> Found;     // level whose EntityRef is found
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// output instead of raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.Name;
}

// Adds only the parameter interface, because TestWithParam would bring in a second ::testing::Test
// base next to the one from SceneFixture.
class ParentLookup : public SceneFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ParentLookup, FindsTheNearestEntityRefOnTheObjectOrItsAncestors) {
    const LookupCase& c = GetParam();
    Engine::SceneObject& root = Make("Root");
    Engine::SceneObject& middle = Make("Middle", &root);
    Engine::SceneObject& leaf = Make("Leaf", &middle);
    Engine::SceneObject* levels[] = {&root, &middle, &leaf};
    // Ids 100, 101 and 102 stand for root, middle and leaf, so a hit tells which level it came
    // from.
    for (int level : c.BoundLevels) Bind(*levels[level], 100 + level);
    // Unrelated components in the way must not stop or confuse the search.
    middle.AddComponent<Marker>();
    leaf.AddComponent<Marker>();

    EntityRef* found = &Bind(Make("Unrelated"), -1); // a stale result that a miss must clear
    const bool ok = TryGetComponentInParent(levels[c.From], found);
    ASSERT_EQ(ok, c.Found.has_value());
    if (c.Found) {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(&found->GetSceneObject(), levels[*c.Found]);
        EXPECT_EQ(found->Entity.Id, 100 + *c.Found);
    } else {
        EXPECT_EQ(found, nullptr);
    }
}

// In "parent before grandparent", root and middle are bound and the search starts at the leaf. The
// leaf holds only a Marker, the middle has id 101 and ends the search, and the root's 100 is not
// reached.
INSTANTIATE_TEST_SUITE_P(Cases, ParentLookup,
                         ::testing::Values(LookupCase{"own object first", {0, 1, 2}, 2, 2},
                                           LookupCase{"parent before grandparent", {0, 1}, 2, 1},
                                           LookupCase{"grandparent when parent has none", {0}, 2, 0},
                                           LookupCase{"root looks at itself only", {1, 2}, 0, std::nullopt},
                                           LookupCase{"children are not searched", {2}, 1, std::nullopt},
                                           LookupCase{"nothing anywhere", {}, 2, std::nullopt}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // generated test names, so the spaces are replaced.
                             std::string name = info.param.Name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(ParentLookupEdges, LookupOfAMissingOrDestroyedObjectFindsNothing) {
    EntityRef* found = nullptr;
    const Engine::SceneObject* none = nullptr;
    EXPECT_FALSE(TryGetComponentInParent(none, found));
    EXPECT_FALSE(TryGetComponentInParent(Engine::ObjectHandle(), found));

    Engine::SceneObject& parent = Make("Parent");
    Bind(parent, 1);
    Engine::SceneObject& child = Make("Child", &parent);
    const Engine::ObjectHandle handle = child.GetHandle();
    ASSERT_TRUE(TryGetComponentInParent(handle, found));
    EXPECT_EQ(found->Entity.Id, 1);
    // Takes effect at once, without waiting for a frame. The parent stays alive and bound, so the
    // same handle that just found id 1 must now find nothing, and the stale result must be
    // cleared.
    Engine::DestroyImmediate(child);
    found = &Bind(Make("Unrelated"), -1);
    EXPECT_FALSE(TryGetComponentInParent(handle, found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(ParentLookupEdges, LookupReachesInactiveAncestorsAndDisabledComponents) {
    Engine::SceneObject& root = Make("Root");
    EntityRef& ref = Bind(root, 3);
    // The component is disabled and its object is made inactive below; neither may hide it from
    // the search.
    ref.enabled = false;
    Engine::SceneObject& child = Make("Child", &root);
    root.SetActive(false);
    EntityRef* found = nullptr;
    ASSERT_TRUE(TryGetComponentInParent(&child, found));
    EXPECT_EQ(found, &ref);
}

// ---- MoveTowards (scene object) ----------------------------------------------------------------

class MoveObjectEdges : public SceneFixture {};

// The expected values follow from the inputs: Moved is the smaller of Speed and the distance to
// Target, and Turns holds when Rotate is set and Moved is at least 1. Speed is the length of one
// step, not scaled by frame time.
struct MoveCase {
    const char* Name;
    glm::vec3 Start;
    glm::vec3 Target;
    float Speed;
    bool Rotate;
    float Moved; // distance covered
    bool Turns;  // whether the rotation is set to look along the step
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.Name;
}

class MoveObject : public SceneFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveObject, StepsTowardsTheTargetAndTurnsOnlyOnLongSteps) {
    const MoveCase& c = GetParam();
    Engine::SceneObject& object = Make("Mover");
    // A yaw of 30 degrees points along none of the steps in the table, so both a missing and an
    // unwanted turn show up in the forward vector.
    const glm::quat initial = Engine::Euler({0.0f, 30.0f, 0.0f});
    object.GetTransform().SetPositionAndRotation(c.Start, initial);

    Modules::Utils::MoveTowards(object, c.Target, c.Speed, c.Rotate);

    const glm::vec3 position = object.GetTransform().GetPosition();
    // Needs Start and Target to differ, since a zero vector cannot be normalized. The case where
    // they are equal has its own test.
    const glm::vec3 direction = glm::normalize(c.Target - c.Start);
    EXPECT_NEAR(glm::length(position - c.Start), c.Moved, 1e-5f);
    // The length alone would accept a step in any direction, so the end point is compared as well.
    EXPECT_NEAR(glm::length(position - (c.Start + direction * c.Moved)), 0.0f, 1e-5f) << "on the line";
    const glm::vec3 forward = object.GetTransform().Forward();
    if (c.Turns) {
        EXPECT_NEAR(glm::dot(forward, direction), 1.0f, 1e-5f);
    } else {
        const glm::vec3 initialForward = initial * glm::vec3(0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(glm::dot(forward, initialForward), 1.0f, 1e-6f);
    }
}

// The two overshoot cases show that the turn depends on the distance covered, not on Speed. From
// (0, 1, 0) to (3, 1, 4) is 5 units, so a Speed of 10 is cut to 5 and the object turns. The short
// one has a Speed of 2 but only 0.5 to go, so it stops on the target unturned.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveObject,
    ::testing::Values(
        MoveCase{"half a unit does not turn", {0, 0, 0}, {0, 0, -5}, 0.5f, true, 0.5f, false},
        MoveCase{"two units turn", {1, 0, 1}, {1, 0, 6}, 2.0f, true, 2.0f, true},
        MoveCase{"exactly one unit turns", {0, 0, 0}, {0, 0, 4}, 1.0f, true, 1.0f, true},
        MoveCase{"just under one unit does not", {0, 0, 0}, {0, 0, -4}, 0.999f, true, 0.999f, false},
        MoveCase{"overshoot stops on the target", {0, 1, 0}, {3, 1, 4}, 10.0f, true, 5.0f, true},
        MoveCase{"short overshoot stops, no turn", {0, 0, 0}, {0.3f, 0, 0.4f}, 2.0f, true, 0.5f, false},
        MoveCase{"long step without rotate flag", {0, 0, 0}, {0, 0, 9}, 4.0f, false, 4.0f, false}),
    [](const auto& info) {
        // Besides spaces, these case names contain commas, which are not allowed in test names
        // either.
        std::string name = info.param.Name;
        for (char& ch : name)
            if (ch == ' ' || ch == ',') ch = '_';
        return name;
    });

TEST_F(MoveObjectEdges, MoveTowardsWorksInWorldSpaceUnderAMovedAndTurnedParent) {
    Engine::SceneObject& parent = Make("Parent");
    parent.GetTransform().SetPositionAndRotation({10.0f, 0.0f, 0.0f}, Engine::Euler({0.0f, 90.0f, 0.0f}));
    // With this scale, a step of 2 wrongly taken in local units would move the child 4 units in
    // the world, and the quarter turn above would send it along another axis.
    parent.GetTransform().SetLocalScale(glm::vec3(2.0f));
    Engine::SceneObject& child = Make("Child", &parent);
    child.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    const glm::vec3 start = child.GetTransform().GetPosition();
    // The target is 3 units away and the step is 2, so the child must end 1 unit short of it.
    const glm::vec3 target = start + glm::vec3(-3.0f, 0.0f, 0.0f);

    Modules::Utils::MoveTowards(child, target, 2.0f, true);

    EXPECT_NEAR(glm::length(child.GetTransform().GetPosition() - (start + glm::vec3(-2.0f, 0.0f, 0.0f))),
                0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(child.GetTransform().Forward(), glm::vec3(-1.0f, 0.0f, 0.0f)), 1.0f, 1e-5f);
}

TEST_F(MoveObjectEdges, MoveTowardsOntoItsOwnPositionChangesNothing) {
    Engine::SceneObject& object = Make("Mover");
    const glm::quat initial = Engine::Euler({0.0f, 45.0f, 0.0f});
    object.GetTransform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, initial);
    Modules::Utils::MoveTowards(object, {1.0f, 2.0f, 3.0f}, 5.0f, true);
    // Exact equality also rules out NaN, which normalizing the zero offset would bring in and
    // which equals nothing.
    EXPECT_EQ(object.GetTransform().GetPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    // A quaternion and its negation describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(object.GetTransform().GetRotation(), initial)), 1.0f, 1e-6f);
}

} // namespace
