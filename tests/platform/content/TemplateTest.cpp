/*
 * Loads object templates from the sample content and checks the object trees that `Instantiate`
 * builds from them. The fixture provides one scene and one database per test; a test loads a
 * template, makes one or more copies and compares names, placement, fields and references with
 * what was authored. Events recorded by the test components show when objects wake. The last tests
 * cover a template that outlives its database, and templates that refer to each other in a circle.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "ContentTestTypes.h"
#include "TempContentRoot.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/Rotation.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

using namespace Engine;
using namespace ContentTest;

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b) {
    // An absolute tolerance per component, so an error on one axis cannot be hidden by the others.
    if (glm::all(glm::epsilonEqual(a, b, 1e-4f))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult Same(glm::quat a, glm::quat b) {
    // A quaternion and its negation describe the same rotation, hence the absolute value. For unit
    // quaternions the dot product is the cosine of half the angle between them, so this accepts a
    // difference of about half a degree.
    if (std::abs(glm::dot(a, b)) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (dot " << glm::dot(a, b) << ")";
}

class TemplateTest : public ::testing::Test {
protected:
    // The event list is shared by the tests and outlives the fixture, so wake-ups recorded by an
    // earlier test would otherwise spoil the comparison.
    void SetUp() override { Events().clear(); }

    // Any load error is reported here, but the result may still be null; callers check it before
    // use.
    std::shared_ptr<const ObjectTemplate> Load(const std::string& address) {
        ContentErrors errors;
        auto loaded = Content.LoadTemplate(address, errors);
        EXPECT_TRUE(errors.Empty()) << errors.Format();
        return loaded;
    }
    static SceneObject& Child(SceneObject& object, const std::string& path) {
        SceneObject* found = object.Find(path);
        EXPECT_NE(found, nullptr) << "no object at " << path;
        return *found;
    }

    SceneManager Manager;
    // Created through `Manager`, which therefore has to be declared first. Instances made without
    // a parent end up in this scene.
    Scene& Main = Manager.CreateScene("Main");
    // Starts without a scene manager; tests pass `Manager` to `Instantiate` themselves or set it
    // on the database.
    ContentDatabase Content{SampleRoot(), Registry()};
};

TEST_F(TemplateTest, InstanceHasTheAuthoredTreePlacementLayersAndFields) {
    const auto enemy = Load("templates/enemy");
    ASSERT_NE(enemy, nullptr);
    SceneObject* root = Instantiate(Manager, *enemy);
    ASSERT_NE(root, nullptr);

    // Tree, in authored order, nested instances expanded.
    EXPECT_EQ(root->GetName(), "Enemy");
    ASSERT_EQ(root->GetChildCount(), 4);
    const std::vector<std::string> children = {"Body", "Path", "LeftShield", "Shield"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(root->GetChild(i)->GetName(), children[static_cast<std::size_t>(i)]);
    // The count includes the objects of nested templates: Enemy, Body, Head, Path, A, B,
    // LeftShield with its Plate, and Shield with its Plate.
    EXPECT_EQ(enemy->GetObjectCount(), 10);
    // The instance adds a single root to the scene; everything else hangs below it.
    EXPECT_EQ(Main.GetRootObjects(), std::vector<SceneObject*>{root});

    // Tags, layers by name, active flags.
    EXPECT_EQ(root->GetTag(), "Enemy");
    EXPECT_EQ(root->GetLayer(), 8);
    EXPECT_EQ(Child(*root, "Body/Head").GetTag(), "Head");
    EXPECT_EQ(Child(*root, "Body").GetTag(), "Untagged");
    // Tag and layer are not inherited: Body gets the defaults although its root has tag Enemy and
    // layer 8.
    EXPECT_EQ(Child(*root, "Body").GetLayer(), 0);
    EXPECT_FALSE(Child(*root, "Body/Head").ActiveSelf());

    // Authored placement is local to the parent.
    const Transform& t = root->GetTransform();
    EXPECT_TRUE(Near(t.GetLocalPosition(), {0, 0, 5}));
    EXPECT_TRUE(Same(t.GetLocalRotation(), Euler({0, 90, 0})));
    EXPECT_TRUE(Near(t.GetLocalScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(Child(*root, "Path/B").GetTransform().GetLocalPosition(), {2, 0, 0}));
    // Body's world position has to come out of the root's whole transform, which shows that the
    // child was attached with a local placement.
    EXPECT_TRUE(Near(Child(*root, "Body").GetTransform().GetPosition(), t.TransformPoint({0, 1, 0})));

    // Plain fields: authored values, registered defaults for the rest (not the C++ initialisers).
    const Health& health = *root->GetComponent<Health>();
    EXPECT_EQ(health._maxHealth, 250);
    EXPECT_FLOAT_EQ(health._regen, 0.5f);
    EXPECT_EQ(health._label, "unit");
    EXPECT_EQ(health._armor, Armor::Heavy);
    // The root's Health was authored as Heavy; Head's has the registered default.
    EXPECT_EQ(Child(*root, "Body/Head").GetComponent<Health>()->_armor, Armor::Light);
    const Mover& mover = *root->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(mover._speed, 3.5f);
    EXPECT_EQ(mover._size, glm::vec2(1.0f, 2.0f));
    EXPECT_TRUE(Near(mover._offset, {1, 2, 3}));
    EXPECT_TRUE(Same(mover._heading, Euler({0, 180, 0})));
    EXPECT_EQ(mover._tint, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(mover._range, glm::vec2(2.0f, 8.0f));
    const Mover& plate = *Child(*root, "LeftShield/Plate").GetComponent<Mover>();
    EXPECT_FLOAT_EQ(plate._speed, 2.0f);
    EXPECT_EQ(plate._range, glm::vec2(0.0f, 1.0f));
    // glm's constructor takes w first, so this is the identity rotation, matching the default
    // heading of [0, 0, 0].
    EXPECT_TRUE(Same(plate._heading, glm::quat(1, 0, 0, 0)));

    // A derived type registered with its base's fields; "enabled" authored off.
    const BossHealth& shield = *Child(*root, "LeftShield").GetComponent<BossHealth>();
    EXPECT_EQ(shield._maxHealth, 40);
    // `_phases` is BossHealth's own field and differs from its default of 2, while `_maxHealth`
    // and `_regen` come from Health.
    EXPECT_EQ(shield._phases, 3);
    EXPECT_FLOAT_EQ(shield._regen, 0.5f);
    EXPECT_FALSE(shield.IsEnabled());
}

TEST_F(TemplateTest, ReferencesPointIntoTheirOwnCopy) {
    const auto enemy = Load("templates/enemy");
    ASSERT_NE(enemy, nullptr);
    SceneObject* first = Instantiate(Manager, *enemy);
    // The second copy gets an explicit position and rotation, which the end of the test compares
    // with the authored ones.
    SceneObject* second = Instantiate(Manager, *enemy, glm::vec3(3, 0, 0), Euler({0, 45, 0}));
    ASSERT_TRUE(first && second);

    // With two copies alive, comparing against objects found under each copy's own root exposes a
    // reference that leads into the other copy.
    for (SceneObject* root : {first, second}) {
        SCOPED_TRACE(root == first ? "first copy" : "second copy");
        const Mover& mover = *root->GetComponent<Mover>();
        EXPECT_EQ(mover._target.Get(), &Child(*root, "Body/Head"));
        ASSERT_EQ(mover._waypoints.size(), 3u);
        EXPECT_EQ(mover._waypoints[0].Get(), &Child(*root, "Path/A"));
        EXPECT_EQ(mover._waypoints[1].Get(), &Child(*root, "Path/B"));
        // A path may also name the root of the template itself.
        EXPECT_EQ(mover._waypoints[2].Get(), root);
        EXPECT_EQ(mover._health.Get(), Child(*root, "Body/Head").GetComponent<Health>());
        ASSERT_EQ(mover._allies.size(), 2u);
        EXPECT_EQ(mover._allies[0].Get(), root->GetComponent<Health>());
        // A component reference accepts a derived type (BossHealth is a Health).
        EXPECT_EQ(mover._allies[1].Get(), Child(*root, "LeftShield").GetComponent<BossHealth>());
        // References inside a nested template point into that nested copy.
        for (const char* shield : {"LeftShield", "Shield"}) {
            // The nested template occurs twice in each enemy, so each Plate has to find the shield
            // that contains it, not the first match in the tree.
            const Mover& plate = *Child(*root, std::string(shield) + "/Plate").GetComponent<Mover>();
            EXPECT_EQ(plate._target.Get(), &Child(*root, shield));
            EXPECT_EQ(plate._health.Get(), Child(*root, shield).GetComponent<BossHealth>());
        }
        EXPECT_EQ(mover._projectile.GetAddress(), "templates/arrow");
        // A template field is not expanded into objects: it keeps the address and gives access to
        // the loaded template, whose first node is the root, here on layer 9.
        ASSERT_NE(mover._projectile.Get(), nullptr);
        EXPECT_EQ(mover._projectile.Get()->GetTree().Nodes.front().Layer, 9);
    }
    EXPECT_NE(first->GetComponent<Mover>()->_target, second->GetComponent<Mover>()->_target);

    // An explicit placement is world-space and replaces the root's authored one.
    EXPECT_TRUE(Near(second->GetTransform().GetPosition(), {3, 0, 0}));
    EXPECT_TRUE(Same(second->GetTransform().GetRotation(), Euler({0, 45, 0})));
    // The call takes no scale, so the authored scale of 2 remains although position and rotation
    // were replaced.
    EXPECT_TRUE(Near(second->GetTransform().GetLocalScale(), {2, 2, 2}));
}

TEST_F(TemplateTest, ObjectsWakeOnlyOnceTheWholeTreeExistsAndIsFilledIn) {
    const auto enemy = Load("templates/enemy");
    ASSERT_NE(enemy, nullptr);
    SceneObject* root = Instantiate(Manager, *enemy);
    ASSERT_NE(root, nullptr);
    // The root's Mover refers to an object made after it; Awake already saw the reference.
    EXPECT_TRUE(root->GetComponent<Mover>()->TargetSetAtAwake);
    EXPECT_TRUE(Child(*root, "LeftShield/Plate").GetComponent<Mover>()->TargetSetAtAwake);
    // Inactive objects (Head, the second Shield and its Plate) do not wake.
    const std::vector<std::string> expected = {"Awake Health@Enemy", "Awake Mover@Enemy",
                                               "Awake Health@LeftShield", "Awake Mover@Plate"};
    // The whole list is compared, so order counts and no other event may occur. LeftShield's
    // component wakes even though it was authored with "enabled" off; an inactive object is what
    // holds Awake back, not a disabled component.
    EXPECT_EQ(Events(), expected);
    // Activating Head wakes it during the call itself; no frame has to run.
    Child(*root, "Body/Head").SetActive(true);
    EXPECT_EQ(Events().back(), "Awake Health@Head");
}

TEST_F(TemplateTest, InstanceUnderAParentIsPlacedInWorldSpace) {
    const auto arrow = Load("templates/arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetName(), "arrow"); // no "name": the address's last segment
    SceneObject& parent = Main.CreateObject("Quiver");
    // The parent is moved and turned so that a placement wrongly taken as local would give a
    // different world position and rotation.
    parent.GetTransform().SetPositionAndRotation({10, 0, 0}, Euler({0, 90, 0}));
    SceneObject* child = Instantiate(*arrow, glm::vec3(10, 1, 1), Euler({0, 0, 0}), &parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), &parent);
    EXPECT_TRUE(Near(child->GetTransform().GetPosition(), {10, 1, 1}));
    // The child faces along the world axes although its parent is turned by 90 degrees, so its
    // local rotation has to cancel the parent's.
    EXPECT_TRUE(Same(child->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(child->GetLayer(), 9);

    // Without a parent it needs the database's scene manager.
    Log::ScopedCapture capture;
    // Has to come before `SetSceneManager` below: without a parent or a manager there is no scene
    // to build in, and the call logs the reason and returns null.
    EXPECT_EQ(Instantiate(*arrow, glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(capture.Count("has no parent"), 1);
    Content.SetSceneManager(&Manager);
    SceneObject* loose = Instantiate(*arrow, glm::vec3(0, 2, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(&loose->GetScene(), &Main);
    // An empty reference is refused in the same way, with a log message and null, even now that a
    // manager is set.
    EXPECT_EQ(Instantiate(TemplateRef(), glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(capture.Count("the template reference is empty"), 1);
}

TEST_F(TemplateTest, TemplatesOutlivingTheirDatabaseBuildNothing) {
    std::shared_ptr<const ObjectTemplate> arrow;
    {
        // The inner scope destroys the database, while the shared pointer outside keeps the
        // template itself alive.
        ContentDatabase shortLived(SampleRoot(), Registry());
        ContentErrors errors;
        arrow = shortLived.LoadTemplate("templates/arrow", errors);
        ASSERT_NE(arrow, nullptr) << errors.Format();
    }
    Log::ScopedCapture capture;
    const int before = Manager.GetObjectCount();
    // Building needs the database as well as the template, so this is refused before any object is
    // created, as the unchanged count below shows.
    EXPECT_EQ(Instantiate(Manager, *arrow), nullptr);
    EXPECT_EQ(Manager.GetObjectCount(), before);
    EXPECT_EQ(capture.Count("content database of template \"templates/arrow\" is gone"), 1);
}

// A template field may name a template that is being loaded, even one whose nested instances lead
// back to the first: fields are addresses, only nesting copies trees.
TEST(TemplateCycles, FieldsMayPointBackAlongNestedInstances) {
    TempContentRoot content;
    // `a` names `b` in a field and `b` nests `a` as a child, so the references form a circle but
    // the trees do not: a copy of `b` contains one `a`, and that `a` holds just the address of
    // `b`.
    content.Write("templates/a.json",
                  R"({"kind": "template", "components": [{"type": "Mover", "_projectile": "templates/b"}]})");
    content.Write("templates/b.json",
                  R"({"kind": "template", "children": [{"template": "templates/a", "name": "Inner"}]})");
    content.Write(
        "templates/self.json",
        R"({"kind": "template", "components": [{"type": "Mover", "_projectile": "templates/self"}]})");
    ContentDatabase database(content.Root(), Registry());
    SceneManager manager;
    manager.CreateScene("Main");
    // The circle is entered from different templates using one database; each load must finish and
    // report no error.
    for (const char* address : {"templates/a", "templates/b", "templates/self"}) {
        SCOPED_TRACE(address);
        ContentErrors errors;
        const auto loaded = database.LoadTemplate(address, errors);
        ASSERT_NE(loaded, nullptr) << errors.Format();
        EXPECT_TRUE(errors.Empty()) << errors.Format();
    }
    ContentErrors errors;
    // The temporary pointer returned by `LoadTemplate` keeps the template alive until
    // `Instantiate` has returned.
    SceneObject* a = Instantiate(manager, *database.LoadTemplate("templates/a", errors));
    ASSERT_NE(a, nullptr);
    const TemplateRef& b = a->GetComponent<Mover>()->_projectile;
    ASSERT_NE(b.Get(), nullptr);
    SceneObject* bCopy = Instantiate(manager, *b.Get());
    ASSERT_NE(bCopy, nullptr);
    ASSERT_NE(bCopy->Find("Inner"), nullptr);
    // The nested `a` leads back to the very template object that `bCopy` was made from, so the
    // circle closes on one loaded `b` instead of a second one.
    EXPECT_EQ(bCopy->Find("Inner")->GetComponent<Mover>()->_projectile.Get(), b.Get());
}

} // namespace
