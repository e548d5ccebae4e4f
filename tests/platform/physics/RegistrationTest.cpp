/*
 * Checks that physics components and layer settings can be authored as JSON documents. Component
 * tests write templates into a Sandbox, load them through its database with the types in Registry,
 * and either instantiate the result into a World or inspect the reported errors. One of them goes
 * on to step the simulation, showing that an authored trigger works as well as loads. The layer
 * test skips the content root: it parses a document in memory, reads it into a table and applies
 * that to settings which already hold other values.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestSupport.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TempContentRoot.h"
#include "platform/physics/LayerSettings.h"
#include "platform/physics/Registration.h"
#include "platform/physics/TriggerCounter.h"

namespace {

using namespace Engine;

// Built on first use and shared by all sandboxes. The registry is deliberately never deleted, so
// it stays valid for anything that still refers to it during program exit.
const ComponentRegistry& Registry() {
    static const ComponentRegistry* registry = [] {
        auto* reg = new ComponentRegistry();
        RegisterPhysicsTypes(*reg);
        return reg;
    }();
    return *registry;
}

// Documents written to a fresh content root, and a database over them.
struct Sandbox {
    // Member initialisers run before this body, so the database is constructed over a root that is
    // still empty. The files only have to exist by the time Load is called.
    explicit Sandbox(std::initializer_list<std::pair<std::string, std::string>> files) {
        for (const auto& [file, text] : files) Root.Write(file, text);
    }
    std::shared_ptr<const ObjectTemplate> Load(const std::string& address, ContentErrors& errors) {
        return Content.LoadTemplate(address, errors);
    }
    // Must stay declared before Content, whose initialiser calls Root.Root(). Members are
    // destroyed in reverse order, so the directory also outlives the database.
    TempContentRoot Root;
    ContentDatabase Content{Root.Root(), Registry()};
};

TEST(PhysicsRegistration, AuthoredFieldsReachTheComponentsAndAbsentOnesKeepTheirDefaults) {
    Sandbox sandbox({{"templates/rig.json", R"({"kind": "template", "components": [
        {"type": "Rigidbody", "Mass": 3, "Drag": 0.5, "AngularDrag": 0.25, "UseGravity": false,
         "IsKinematic": true, "Constraints": ["FreezePositionY", "FreezeRotation"]}],
      "children": [
        {"name": "Box", "components": [{"type": "BoxCollider", "IsTrigger": true, "Center": [1, 2, 3],
                                        "Size": [4, 5, 6]}]},
        {"name": "Ball", "components": [{"type": "SphereCollider", "Center": [0, 1, 0], "Radius": 0.25}]},
        {"name": "Pill", "components": [{"type": "CapsuleCollider", "Radius": 0.3, "Height": 1.5,
                                         "Direction": "Z"}]},
        {"name": "Frozen", "components": [{"type": "Rigidbody", "Constraints": "FreezeAll"}]}]})"},
                     {"templates/bare.json", R"({"kind": "template", "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "SphereCollider"},
        {"type": "CapsuleCollider"}, {"type": "TriggerCounter"}]})"}});
    PhysicsTest::World world;
    ContentErrors errors;
    const auto rig = sandbox.Load("templates/rig", errors);
    // The collected errors are printed on failure, since a null template alone does not tell which
    // field was refused.
    ASSERT_NE(rig, nullptr) << errors.Format();
    SceneObject* root = Instantiate(world.Manager, *rig);
    ASSERT_NE(root, nullptr);

    const auto& body = *root->GetComponent<Rigidbody>();
    EXPECT_EQ(body.Mass, 3.0f);
    EXPECT_EQ(body.Drag, 0.5f);
    EXPECT_EQ(body.AngularDrag, 0.25f);
    EXPECT_FALSE(body.UseGravity);
    EXPECT_TRUE(body.IsKinematic);
    // A list of constraint names is combined into one set of flags; Frozen below uses the other
    // accepted form, a single string.
    EXPECT_EQ(body.Constraints, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(root->Find("Frozen")->GetComponent<Rigidbody>()->Constraints, RigidbodyConstraints::FreezeAll);

    const auto& box = *root->Find("Box")->GetComponent<BoxCollider>();
    EXPECT_TRUE(box.IsTrigger);
    EXPECT_EQ(box.Center, glm::vec3(1, 2, 3));
    EXPECT_EQ(box.Size, glm::vec3(4, 5, 6));
    const auto& ball = *root->Find("Ball")->GetComponent<SphereCollider>();
    // IsTrigger is left out of the Ball entry, so this checks a default next to fields that were
    // authored.
    EXPECT_FALSE(ball.IsTrigger);
    EXPECT_EQ(ball.Center, glm::vec3(0, 1, 0));
    EXPECT_EQ(ball.Radius, 0.25f);
    const auto& pill = *root->Find("Pill")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(pill.Radius, 0.3f);
    EXPECT_EQ(pill.Height, 1.5f);
    EXPECT_EQ(pill.Direction, CapsuleDirection::Z);

    // Registered defaults are the components' own.
    const auto bare = sandbox.Load("templates/bare", errors);
    ASSERT_NE(bare, nullptr) << errors.Format();
    SceneObject* loaded = Instantiate(world.Manager, *bare);
    // Adding the components in code gives them their class defaults. Comparing against these
    // instead of literal numbers catches a registered default that drifts from the class, and lets
    // both change together.
    SceneObject& made = world.Manager.CreateObject("Made");
    const auto& madeBody = made.AddComponent<Rigidbody>();
    const auto& madeBox = made.AddComponent<BoxCollider>();
    const auto& madeBall = made.AddComponent<SphereCollider>();
    const auto& madePill = made.AddComponent<CapsuleCollider>();
    const auto& b = *loaded->GetComponent<Rigidbody>();
    EXPECT_EQ(b.Mass, madeBody.Mass);
    EXPECT_EQ(b.Drag, madeBody.Drag);
    EXPECT_EQ(b.AngularDrag, madeBody.AngularDrag);
    EXPECT_EQ(b.UseGravity, madeBody.UseGravity);
    EXPECT_EQ(b.IsKinematic, madeBody.IsKinematic);
    EXPECT_EQ(b.Constraints, madeBody.Constraints);
    EXPECT_EQ(loaded->GetComponent<BoxCollider>()->Size, madeBox.Size);
    EXPECT_EQ(loaded->GetComponent<BoxCollider>()->IsTrigger, madeBox.IsTrigger);
    EXPECT_EQ(loaded->GetComponent<SphereCollider>()->Radius, madeBall.Radius);
    EXPECT_EQ(loaded->GetComponent<CapsuleCollider>()->Radius, madePill.Radius);
    EXPECT_EQ(loaded->GetComponent<CapsuleCollider>()->Height, madePill.Height);
    EXPECT_EQ(loaded->GetComponent<CapsuleCollider>()->Direction, madePill.Direction);
    EXPECT_NE(loaded->GetComponent<TriggerCounter>(), nullptr);
}

TEST(PhysicsRegistration, OutOfRangeAndUnknownValuesRefuseTheTemplate) {
    struct Case {
        const char* Name;
        std::string Component;
        std::string Pointer;
        std::string Fragment;
    };
    // Pointer is the JSON path of the offending value, with list positions counted from zero:
    // "Lock" is the second constraint, hence /Constraints/1. For a misspelled field the path uses
    // the name as written, while the message must contain the correct one. Fragment is only a part
    // of the message, so the rest of the wording can change freely.
    const Case cases[] = {
        {"MassZero", R"({"type": "Rigidbody", "Mass": 0})", "/components/0/Mass", "got 0"},
        {"NegativeDrag", R"({"type": "Rigidbody", "Drag": -1})", "/components/0/Drag", "got -1"},
        {"UnknownConstraint", R"({"type": "Rigidbody", "Constraints": "FreezeY"})",
         "/components/0/Constraints", "\"FreezePositionY\""},
        {"UnknownConstraintInList", R"({"type": "Rigidbody", "Constraints": ["FreezeRotation", "Lock"]})",
         "/components/0/Constraints/1", "got \"Lock\""},
        {"CombinedNumber", R"({"type": "Rigidbody", "Constraints": 3})", "/components/0/Constraints",
         "got 3"},
        {"NegativeRadius", R"({"type": "SphereCollider", "Radius": -0.5})", "/components/0/Radius", "-0.5"},
        {"UnknownDirection", R"({"type": "CapsuleCollider", "Direction": "W"})", "/components/0/Direction",
         "\"X\" (0)"},
        {"MisspelledField", R"({"type": "BoxCollider", "IsTriger": true})", "/components/0/IsTriger",
         "IsTrigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new sandbox and error list for each case keep earlier failures out of the count of
        // exactly one.
        Sandbox sandbox(
            {{"templates/t.json", R"({"kind": "template", "components": [)" + c.Component + "]}"}});
        ContentErrors errors;
        EXPECT_EQ(sandbox.Load("templates/t", errors), nullptr);
        // Fatal, because the lines below read the first item and need it to exist.
        ASSERT_EQ(errors.Count(), 1u) << errors.Format();
        EXPECT_EQ(errors.Items()[0].Pointer, c.Pointer) << errors.Format();
        EXPECT_NE(errors.Items()[0].Message.find(c.Fragment), std::string::npos) << errors.Format();
    }
}

TEST(PhysicsRegistration, AuthoredTriggerZoneCountsABodyFallingThroughIt) {
    Sandbox sandbox({{"templates/zone.json", R"({"kind": "template", "components": [
        {"type": "Rigidbody", "IsKinematic": true, "UseGravity": false},
        {"type": "BoxCollider", "IsTrigger": true, "Size": [2, 0.5, 2]},
        {"type": "TriggerCounter"}]})"}});
    PhysicsTest::World world;
    ContentErrors errors;
    const auto zone = sandbox.Load("templates/zone", errors);
    ASSERT_NE(zone, nullptr) << errors.Format();
    // The zone is kinematic and ignores gravity, so it stays where it was created while the ball
    // passes through.
    const auto& counter = *Instantiate(world.Manager, *zone)->GetComponent<TriggerCounter>();
    auto& ball = world.Sphere("Ball", {0, 2, 0}, 0.25f);
    // The default Rigidbody supplies the gravity that makes the ball fall. With the zone centred
    // at y = 0, they overlap while the ball's centre is between 0.5 and -0.5, that is 0.25 of half
    // height plus 0.25 of radius.
    ball.GetSceneObject().AddComponent<Rigidbody>();

    int mostInside = 0;
    for (int frame = 0; frame < 60; ++frame) { // 1.2 s: the ball falls about 7 m
        world.Tick();
        // Sampled after every frame because the ball has left again by the end, when the inside
        // count is back to 0. The maximum shows that it was counted while inside, and only once.
        mostInside = std::max(mostInside, counter.GetInsideCount());
    }
    EXPECT_LT(ball.GetTransform().GetPosition().y, -2.0f) << "the trigger pushes nothing";
    EXPECT_EQ(counter.GetEnterCount(), 1);
    EXPECT_EQ(counter.GetExitCount(), 1);
    EXPECT_EQ(mostInside, 1);
    EXPECT_EQ(counter.GetInsideCount(), 0);
}

TEST(LayerSettings, TheLayersDocumentReplacesNamesAndMatrix) {
    ContentDocument document;
    document.Address = "layers";
    document.File = "layers.json";
    // Pairs refer to layers by name and may name the same layer twice, which stops Bullet from
    // colliding with itself.
    document.Root = nlohmann::json::parse(R"({"kind": "layers",
        "layers": {"Default": 0, "Enemy": 9, "Bullet": 12},
        "ignoreCollisions": [["Bullet", "Bullet"], ["Enemy", "Default"]]})");
    ContentErrors errors;
    const auto table = LayerTable::Read(document, errors);
    ASSERT_TRUE(table) << errors.Format();

    PhysicsSettings settings;
    // These values are set first to show what applying the table overwrites: a name on a layer the
    // document omits, a different name on layer 9, and a disabled pair. Gravity is not part of the
    // document and has to survive.
    settings.SetGravity({0, -3, 0});
    settings.SetLayerName(20, "Stale");
    settings.SetLayerName(9, "Old");
    settings.SetLayerCollision(3, 4, false);
    ApplyLayerTable(*table, settings);

    EXPECT_EQ(settings.GetGravity(), glm::vec3(0, -3, 0));
    EXPECT_EQ(settings.NameToLayer("Enemy"), 9);
    EXPECT_EQ(settings.NameToLayer("Bullet"), 12);
    EXPECT_EQ(settings.NameToLayer("Default"), 0);
    EXPECT_EQ(settings.LayerToName(20), "");
    // A name that is no longer assigned gives -1, and a layer without a name gives an empty
    // string.
    EXPECT_EQ(settings.NameToLayer("Old"), -1);
    EXPECT_TRUE(settings.GetLayerCollision(3, 4)) << "an earlier setting does not survive";
    EXPECT_FALSE(settings.GetLayerCollision(12, 12));
    EXPECT_FALSE(settings.GetLayerCollision(9, 0));
    EXPECT_TRUE(settings.GetLayerCollision(9, 12));
    // Pairs that are not listed collide, so a mask starts with all bits set and loses one per
    // ignored partner. Layer 12 loses only its own bit. Layer 0 loses bit 9 although the document
    // lists Enemy first, so the order within a pair does not matter.
    EXPECT_EQ(settings.GetCollisionMask(12), ~(1u << 12));
    EXPECT_EQ(settings.GetCollisionMask(0), ~(1u << 9));
}

} // namespace
