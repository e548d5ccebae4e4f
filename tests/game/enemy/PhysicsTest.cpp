// The real enemy template in a physics world: its wall trigger finds the wall, and its ragdoll falls
// at death.
#include <gtest/gtest.h>

#include "EnemyTestSupport.h"
#include "game/enemy/EnemyDestroyer.h"
#include "game/enemy/SpawnEnemyProcessing.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "view/toolbox/RagdollComponent.h"

namespace {

using namespace EnemyTest;

// Builds a small physics stage, a ground slab and a wall, and spawns one enemy from its template
// between them. The fixture's constructor registers the systems and calls Init before it spawns,
// then keeps the enemy's entity id. Both tests step physics by hand at 0.02 s; ECS systems run
// only where a test calls game.Run.
struct EnemyPhysics : ::testing::Test, EnemyWorld {
    EnemyPhysics() {
        game.Add<Modules::RP::Enemy::Systems::EnemyDestroyer>();
        Init();
        Engine::SceneObject& ground = manager.CreateObject("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        // Centred at y = -0.5 and 1 high, so its top is at y = 0, where the enemy stands.
        ground.AddComponent<Engine::BoxCollider>().Size = {40.0f, 1.0f, 40.0f};
        Engine::SceneObject& wall = manager.CreateObject("Wall");
        wall.SetTag("Wall");
        wall.GetTransform().SetPosition({0.0f, 3.0f, 3.0f});
        // Centred at z = 3 and 1 deep, so the face towards the enemy is at z = 2.5, the bound the
        // touch test uses.
        wall.AddComponent<Engine::BoxCollider>().Size = {40.0f, 6.0f, 1.0f};
        EXPECT_TRUE(Modules::RP::Enemy::Systems::SpawnEnemy(world, "templates/enemies/enemy_simple",
                                                            {0.0f, 0.0f, -2.0f}));
        enemy = world.Filter<Ecs::Inc<Enemy>>().First();
    }
    Engine::Transform& Transform() { return *world.Get<Modules::ViewHub::SceneView>(enemy).Transform; }

    Engine::PhysicsWorld physics;
    GameContent content{manager};
    int enemy = -1;
};

TEST_F(EnemyPhysics, WallTriggerRaisesTheTouchWhenTheEnemyReachesTheWall) {
    // Starts at z = -2 and moves 0.1 per step, so it reaches z = 2.0 at most: the trigger has to
    // reach ahead of the body.
    for (int step = 0; step < 40 && !world.Has<Modules::RP::InteractionObject::Components::WallTouchedSignal>(enemy);
         ++step) {
        Transform().SetPosition(Transform().GetPosition() + glm::vec3(0.0f, 0.0f, 0.1f));
        physics.Step(0.02f);
    }
    EXPECT_TRUE(world.Has<Modules::RP::InteractionObject::Components::WallTouchedSignal>(enemy));
    EXPECT_LT(Transform().GetPosition().z, 2.5f); // touched at the wall's face, not inside it
}

TEST_F(EnemyPhysics, DeadBodyFallsAsARagdollAndLandsOnTheGround) {
    auto* ragdoll = world.Get<Modules::Toolbox::RagdollRef>(enemy).Ref.Get();
    ASSERT_NE(ragdoll, nullptr);
    Engine::Rigidbody& head = *ragdoll->RagdollRigidbodies.back();
    const float startY = head.GetTransform().GetPosition().y;
    physics.Step(0.02f);
    EXPECT_FLOAT_EQ(head.GetTransform().GetPosition().y, startY); // kinematic while alive
    // Get adds the signal the entity lacks; the next Run acts on it and takes Enemy off.
    world.Get<Modules::RP::Components::DestroySignal>(enemy);
    game.Run();
    EXPECT_FALSE(world.Has<Enemy>(enemy));
    for (int step = 0; step < 150; ++step) physics.Step(0.02f); // 3 s
    const float y = head.GetTransform().GetPosition().y;
    EXPECT_LT(y, startY - 0.5f);
    EXPECT_GT(y, -0.1f); // resting on the ground, not through it
}

} // namespace
