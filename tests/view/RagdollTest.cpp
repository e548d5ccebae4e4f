/*
 * Checks how a ragdoll component switches and pushes the bodies and colliders in its two lists.
 * `Character` builds a root with three limbs but lists only the first two, so the third shows
 * whether anything outside the lists is touched. The tests cover toggling, parts destroyed before
 * use, an impulse measured through one physics step, and binding the component to an entity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "view/toolbox/Components.h"
#include "view/toolbox/RagdollComponent.h"

namespace {

using Modules::Toolbox::RagdollComponent;

// A character with two limbs in the ragdoll (body and collider each) and one limb left out of it.
struct Character {
    // The same index in `Bodies` and `Colliders` means the same limb: 0 is Arm, 1 is Leg and 2 is
    // Head, the one left out. The stage owns the objects and this struct keeps plain pointers, so
    // the stage has to outlive it.
    explicit Character(ViewTest::Stage& stage) {
        Engine::SceneObject& root = stage.Make("Enemy");
        Ragdoll = &root.AddComponent<RagdollComponent>();
        for (const char* name : {"Arm", "Leg", "Head"}) {
            Engine::SceneObject& limb = stage.Make(name, &root);
            auto& body = limb.AddComponent<Engine::Rigidbody>();
            auto& collider = limb.AddComponent<Engine::BoxCollider>();
            Bodies.push_back(&body);
            Colliders.push_back(&collider);
        }
        Ragdoll->RagdollRigidbodies = {Bodies[0], Bodies[1]};
        Ragdoll->RagdollColliders = {Colliders[0], Colliders[1]};
    }
    RagdollComponent* Ragdoll;
    std::vector<Engine::Rigidbody*> Bodies;
    std::vector<Engine::Collider*> Colliders;
};

// With the ragdoll on, physics drives the limb: not kinematic, gravity on, collider enabled. With
// it off, all three are reversed.
void ExpectLimb(const Character& c, std::size_t limb, bool ragdollOn, const std::string& when) {
    SCOPED_TRACE(when + ", limb " + std::to_string(limb));
    EXPECT_EQ(c.Bodies[limb]->IsKinematic, !ragdollOn);
    EXPECT_EQ(c.Bodies[limb]->UseGravity, ragdollOn);
    EXPECT_EQ(static_cast<bool>(c.Colliders[limb]->enabled), ragdollOn);
}

TEST(Ragdoll, ToggleSwitchesEveryListedBodyAndColliderBothWaysAndNothingElse) {
    ViewTest::Stage stage;
    Character c(stage);
    c.Bodies[2]->IsKinematic = true; // the left-out limb keeps whatever it has
    c.Bodies[2]->UseGravity = false;

    // The repeated `true` matters: code that flipped the state instead of setting it would turn
    // the limbs off again at the third step.
    for (bool on : {false, true, true, false, true}) {
        c.Ragdoll->ToggleRagdoll(on);
        const std::string when = on ? "after ToggleRagdoll(true)" : "after ToggleRagdoll(false)";
        ExpectLimb(c, 0, on, when);
        ExpectLimb(c, 1, on, when);
        EXPECT_TRUE(c.Bodies[2]->IsKinematic) << when;
        EXPECT_FALSE(c.Bodies[2]->UseGravity) << when;
        EXPECT_TRUE(c.Colliders[2]->enabled) << when;
    }
}

TEST(Ragdoll, DestroyedPartsAreSkipped) {
    ViewTest::Stage stage;
    Character c(stage);
    // Each list now holds one dead and one live entry. The live body comes after the dead one, so
    // a loop that stopped at the first dead entry would leave it unchanged and fail the check.
    stage.Manager.DestroyImmediate(*c.Bodies[0]);
    stage.Manager.DestroyImmediate(*c.Colliders[1]);
    c.Ragdoll->ToggleRagdoll(false);
    c.Ragdoll->AddForce({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(c.Bodies[1]->IsKinematic);
    EXPECT_FALSE(c.Colliders[0]->enabled);
}

TEST(Ragdoll, AddForceIsAnImpulseOnEveryListedBody) {
    ViewTest::Stage stage;
    Engine::PhysicsWorld physics;
    physics.GetSettings().SetGravity(glm::vec3(0.0f));
    Character c(stage);
    c.Bodies[0]->Mass = 1.0f;
    c.Bodies[1]->Mass = 4.0f;
    c.Bodies[0]->GetTransform().SetPosition({-10.0f, 0.0f, 0.0f}); // apart: no contacts between limbs
    c.Bodies[1]->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    c.Bodies[2]->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    // Kinematic bodies do not respond to impulses, so the ragdoll has to be on before the force is
    // added.
    c.Ragdoll->ToggleRagdoll(true);

    c.Ragdoll->AddForce({2.0f, 0.0f, 0.0f});
    physics.Step(0.02f);

    // An impulse changes velocity by force / mass at once, however short the step.
    EXPECT_NEAR(c.Bodies[0]->GetVelocity().x, 2.0f, 1e-4f);
    // The impulse gives 2 / 4 = 0.5. Applied as a continuous force over the 0.02 s step, it would
    // give only 0.01.
    EXPECT_NEAR(c.Bodies[1]->GetVelocity().x, 0.5f, 1e-4f);
    EXPECT_NEAR(c.Bodies[2]->GetVelocity().x, 0.0f, 1e-6f);
}

TEST(Ragdoll, EntityInitPutsTheComponentItselfOnTheEntity) {
    ViewTest::Stage stage;
    Character c(stage);
    const int entity = stage.World.NewEntity();
    c.Ragdoll->EntityInit(entity, stage.World, true);
    EXPECT_EQ(stage.World.Get<Modules::Toolbox::RagdollRef>(entity).Ref.Get(), c.Ragdoll);
}

} // namespace
