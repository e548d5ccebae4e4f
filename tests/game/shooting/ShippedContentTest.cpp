// The shipped arrow and effect templates as the game loads them: read from content/, instantiated,
// spawned, and (for the arrow) flown into an enemy collider through real physics steps.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ShootingStage.h"
#include "data/Registration.h"
#include "data/config/GameConfigAsset.h"
#include "game/shooting/BulletTemplate.h"
#include "game/shooting/PoolParticleEvent.h"
#include "game/shooting/PoolParticleTemplate.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/content/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace ShootingTest;

// Stage sets its own template address and speed, so this test ties the shipped config to the arrow
// that the other tests fly.
TEST(ShippedContent, GameConfigNamesTheArrowTemplate) {
    Engine::ComponentRegistry registry;
    Modules::RP::Data::RegisterDataTypes(registry);
    Engine::ContentDatabase content(ContentRoot(), registry);
    Engine::ContentErrors errors;
    auto config = content.LoadAsset<Modules::RP::Data::GameConfigAsset>("config/game", errors);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->BulletTemplateRef.Address, "templates/arrow");
    EXPECT_GT(config->BulletSpeed, 0.0f);
}

TEST(ShippedContent, ArrowIsATriggerOnTheBulletLayerWithItsViewComponents) {
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 10});
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    ASSERT_EQ(stage.Arrows(), 1);
    const int arrow = stage.FirstArrow();
    Engine::SceneObject& object = stage.ObjectOf(arrow);
    Engine::ContentErrors errors;
    const auto layers = stage.Content->LoadLayers(errors);
    ASSERT_NE(layers, nullptr);
    // Comparing optionals makes a missing "Bullet" layer fail here, since an empty optional equals
    // no layer number.
    EXPECT_EQ(layers->Find("Bullet"), std::optional<int>(object.GetLayer()));
    auto* collider = object.GetComponent<Engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger);
    // A trigger only reports contacts with a rigid body on one side; the arrow brings its own.
    auto* body = object.GetComponent<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic);
    EXPECT_FALSE(body->UseGravity);
    EXPECT_EQ(object.GetComponent<Modules::RP::Shooting::EntityTemplate::BulletTemplate>(),
              nullptr); // spawned
    EXPECT_NE(stage.Effects(arrow)._flyTrail.Get(), nullptr);
    EXPECT_NE(stage.Effects(arrow)._hitted.Get(), nullptr);
    EXPECT_NE(stage.Effects(arrow)._explosion.Get(), nullptr);
}

TEST(ShippedContent, EffectTemplatesSpawnIntoTheirPoolsWithDistinctColours) {
    Stage stage;
    ASSERT_NE(stage.Particles, nullptr);
    struct Case {
        const Engine::TemplateRef* source;
        std::tuple<bool, bool, bool> tags; // hit, explosion, frost
    };
    const Case cases[] = {{&stage.Particles->OnHit, {true, false, false}},
                          {&stage.Particles->OnExplosion, {false, true, false}},
                          {&stage.Particles->OnFrost, {false, false, true}}};
    std::set<std::tuple<float, float, float>> colours;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source->GetAddress());
        ASSERT_NE(c.source->Get(), nullptr);
        // Copied and spawned by hand, without a request, so no effector places or plays the effect
        // and the state that Spawn leaves behind can be checked.
        Engine::SceneObject* copy = Engine::Instantiate(stage.Manager, *c.source->Get());
        ASSERT_NE(copy, nullptr);
        auto* element = copy->GetComponent<Modules::RP::Shooting::EntityTemplate::PoolParticleTemplate>();
        ASSERT_NE(element, nullptr);
        EXPECT_NE(copy->GetComponent<Modules::RP::Shooting::ViewComponents::PoolParticleEvent>(), nullptr);
        const int entity = stage.World.NewEntity();
        element->Spawn(entity, stage.World);
        // Exactly one tag per effect: a second would put it into two pools, and a wrong one would
        // let it answer another kind's requests.
        EXPECT_EQ(std::make_tuple(stage.World.Has<C::HitParticleTag>(entity),
                                  stage.World.Has<C::ExplosionParticleTag>(entity),
                                  stage.World.Has<C::FrostParticleTag>(entity)),
                  c.tags);
        EXPECT_FALSE(stage.World.Has<C::InPoolTag>(entity));
        Engine::ParticleSystem* system = stage.World.Get<C::Particle>(entity).ParticleSystem.Get();
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(&system->GetSceneObject(), copy); // stops reach PoolParticleEvent on the same object
        EXPECT_FALSE(system->Loop);                 // a looping effect would never return to its pool
        EXPECT_FALSE(system->IsPlaying());          // it plays once placed
        // Alpha is left out and floats compare exactly: two effects with the same red, green and
        // blue would collapse into one entry and leave the set at 2.
        colours.insert({system->StartColor.r, system->StartColor.g, system->StartColor.b});
    }
    EXPECT_EQ(colours.size(), 3u);
}

TEST(ShippedContent, ArrowFlyingIntoAnEnemyColliderHitsItOnce) {
    // Declared before the stage, so it is destroyed after it and outlives the stage's colliders
    // and bodies.
    Engine::PhysicsWorld physics;
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 6});
    // Stage::Enemy adds no collider itself. With the enemy at (0, 0, 6) this box spans x -0.5 to
    // 0.5, y 0 to 2 and z 5.5 to 6.5, and the shot starts at its middle height, y = 1.
    auto& collider = stage.ObjectOf(enemy).AddComponent<Engine::BoxCollider>();
    collider.Size = {1, 2, 1};
    collider.Center = {0, 1, 0};
    stage.Shoot({0, 1, 0}, enemy);

    int hits = 0;
    int arrow = -1;
    // Frame moves the arrow, Step finds the contact, and the count must be read before the next
    // Frame, which deletes the signals at its end. The loop stops at the first step with a hit, or
    // after 120 x 0.02 = 2.4 s.
    for (int frame = 0; frame < 120 && hits == 0; ++frame) {
        stage.Frame(0.02f);
        // The arrow exists only once the first Frame has handled the shot.
        if (arrow < 0) arrow = stage.FirstArrow();
        physics.Step(0.02f);
        hits = stage.World.GetPool<C::BulletHittedEnemySignal>().Count();
    }
    ASSERT_EQ(hits, 1);
    const auto& hit = stage.World.Get<C::BulletHittedEnemySignal>(
        stage.World.Filter<Ecs::Inc<C::BulletHittedEnemySignal>>().First());
    EXPECT_EQ(hit.Enemy, stage.World.PackEntity(enemy));
    EXPECT_EQ(hit.Bullet, stage.World.PackEntity(arrow));
    // The systems now handle the hit and return the arrow to its pool. The same Frame deletes the
    // signal, so a count above 0 after the next Step could only come from a second hit.
    stage.Frame(0.02f);
    EXPECT_TRUE(stage.World.Has<C::InPoolTag>(arrow));
    physics.Step(0.02f);
    EXPECT_EQ(stage.World.GetPool<C::BulletHittedEnemySignal>().Count(), 0);
}

} // namespace
