/*
 * Effect requests become playing particle effects, and finished effects are reused rather than
 * copied again. Request puts a PlayParticleSignal on a new entity, and the next Frame lets
 * PlayParticleEffector serve it with an idle effect of the same kind or a new one. PlayOut then
 * simulates the particle system until InPoolTag marks the effect idle. Frame deletes the signals
 * at its end, so a request lasts for one Frame. The last test covers the other side, the arrow
 * callbacks that raise these signals.
 */
#include <gtest/gtest.h>

#include "ShootingStage.h"
#include "game/shooting/PoolParticleTemplate.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/scene/Rotation.h"
#include "platform/services/Log.h"

namespace {

using namespace ShootingTest;
using C::ParticleType;

void ExpectParticleNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation, up to sign.
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so the
    // 1e-4 tolerance lets through a difference of about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f);
}

// A stage with a point at (3, 2, 5), turned 90 degrees about Y, so an effect left at the origin or
// unrotated can't pass for a placed one.
struct Effects : Stage {
    Effects() {
        Point = &Manager.CreateObject("Point");
        Point->GetTransform().SetPositionAndRotation({3, 2, 5}, Engine::Euler({0, 90, 0}));
    }
    void Request(ParticleType type) {
        auto& signal = World.Get<C::PlayParticleSignal>(World.NewEntity());
        signal.ParticleType = type;
        signal.TempParent = Point->GetTransform();
    }
    // Lists idle and running effects alike, as the filter doesn't ask about InPoolTag. Tests that
    // index the result rely on older entities coming first.
    template <class Tag> std::vector<int> Pool() {
        std::vector<int> effects;
        for (int e : World.Filter<Ecs::Inc<Tag>>()) effects.push_back(e);
        return effects;
    }
    Engine::ParticleSystem& System(int effect) {
        return *World.Get<C::Particle>(effect).ParticleSystem.Get();
    }
    // Lets the effect's particles play out until its system reports the stop.
    void PlayOut(int effect) {
        // At most 200 steps of 0.05 s, 10 s of particle time, so an effect that never stops fails
        // instead of hanging. A failed ASSERT leaves PlayOut but not the calling test.
        for (int i = 0; i < 200 && !World.Has<C::InPoolTag>(effect); ++i) System(effect).Simulate(0.05f);
        ASSERT_TRUE(World.Has<C::InPoolTag>(effect));
    }
    Engine::SceneObject* Point = nullptr;
};

TEST(ParticlePool, AStoppedEffectIsReusedAndARunningOneNever) {
    Effects stage;
    stage.Request(ParticleType::Hit);
    stage.Frame();
    ASSERT_EQ(stage.Pool<C::HitParticleTag>().size(), 1u);
    const int first = stage.Pool<C::HitParticleTag>()[0];
    EXPECT_TRUE(stage.System(first).IsPlaying());
    EXPECT_FALSE(stage.World.Has<C::InPoolTag>(first));

    stage.Request(ParticleType::Hit); // the first still plays: a second effect
    stage.Frame();
    ASSERT_EQ(stage.Pool<C::HitParticleTag>().size(), 2u);
    const int second = stage.Pool<C::HitParticleTag>()[1];

    stage.PlayOut(first);
    const int objects = stage.Manager.GetObjectCount();
    stage.Request(ParticleType::Hit);
    stage.Frame();
    EXPECT_EQ(stage.Pool<C::HitParticleTag>().size(), 2u);
    EXPECT_EQ(stage.Manager.GetObjectCount(), objects);
    EXPECT_FALSE(stage.World.Has<C::InPoolTag>(first));
    EXPECT_TRUE(stage.System(first).IsPlaying());
    EXPECT_FALSE(stage.World.Has<C::InPoolTag>(second));
}

TEST(ParticlePool, TwoRequestsWithOneIdleEffectReuseItThenInstantiate) {
    Effects stage;
    stage.Request(ParticleType::Hit);
    stage.Frame();
    const int idle = stage.Pool<C::HitParticleTag>()[0];
    stage.PlayOut(idle);

    // Both requests wait for the same Frame. The first must take the idle effect out of the pool
    // before the second looks, or both would land on it and the count would stay at 1.
    stage.Request(ParticleType::Hit);
    stage.Request(ParticleType::Hit);
    stage.Frame();
    const std::vector<int> hits = stage.Pool<C::HitParticleTag>();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], idle);
    for (int e : hits) EXPECT_FALSE(stage.World.Has<C::InPoolTag>(e));
}

TEST(ParticlePool, EachKindHasItsOwnPool) {
    Effects stage;
    stage.Request(ParticleType::Hit);
    stage.Frame();
    stage.PlayOut(stage.Pool<C::HitParticleTag>()[0]);
    stage.Request(ParticleType::Frost);
    stage.Request(ParticleType::Explosion);
    stage.Frame();
    EXPECT_EQ(stage.Pool<C::HitParticleTag>().size(), 1u);
    EXPECT_TRUE(stage.World.Has<C::InPoolTag>(stage.Pool<C::HitParticleTag>()[0]));
    EXPECT_EQ(stage.Pool<C::FrostParticleTag>().size(), 1u);
    EXPECT_EQ(stage.Pool<C::ExplosionParticleTag>().size(), 1u);
}

TEST(ParticlePool, EffectsArePlacedByKindDetachedAndPlayed) {
    struct Case {
        ParticleType type;
        glm::vec3 position;
        glm::vec3 localEuler; // relative to the point's rotation
    };
    // Each case has a stage of its own, so round 0 starts with an empty pool and round 1 finds one
    // idle effect.
    for (const Case c :
         {Case{ParticleType::Hit, {3, 3, 5}, {0, 0, 0}}, Case{ParticleType::Frost, {3, 3, 5}, {60, 0, 0}},
          Case{ParticleType::Explosion, {3, 2, 5}, {0, 0, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Effects stage;
        // Twice: a new effect, then the same one reused from where it last played.
        const glm::quat elsewhere = Engine::Euler({0, 0, 30});
        for (int round = 0; round < 2; ++round) {
            stage.Request(c.type);
            stage.Frame();
            const int effect = stage.World.Filter<Ecs::Inc<C::Particle>>().First();
            Engine::ParticleSystem& system = stage.System(effect);
            EXPECT_EQ(system.GetSceneObject().GetParent(), nullptr);
            EXPECT_TRUE(system.IsPlaying());
            ExpectParticleNear(system.GetTransform().GetPosition(), c.position);
            // An explosion keeps its rotation: authored (none) when new, its last one when reused.
            const bool kept = c.type == ParticleType::Explosion && round == 1;
            // A new explosion is expected with the point's rotation, since its localEuler is zero;
            // a reused one keeps the 30 degrees about Z set below. Frost's 60 degrees multiply
            // from the right, so they turn about the point's local X axis.
            ExpectSameRotation(
                system.GetTransform().GetRotation(),
                kept ? elsewhere : stage.Point->GetTransform().GetRotation() * Engine::Euler(c.localEuler));
            stage.PlayOut(effect);
            // Moves the idle effect away, so round 1 passes only if the effector places it again.
            system.GetTransform().SetPositionAndRotation({-9, 9, -9}, elsewhere);
        }
        EXPECT_EQ(stage.World.GetPool<C::Particle>().Count(), 1);
    }
}

TEST(ParticlePool, RequestsWithoutAPointOrTemplateAreSkippedWithOneError) {
    Engine::Log::ScopedCapture log;
    Effects stage;
    stage.Request(ParticleType::Hit);
    stage.Manager.DestroyImmediate(*stage.Point);
    stage.Frame();
    EXPECT_EQ(stage.World.GetPool<C::Particle>().Count(), 0);
    EXPECT_EQ(log.Count("without a point"), 1);

    Ecs::World world;
    Ecs::Systems group(world);
    // A group without templates: both requests are handled in one Run and must share a single
    // error.
    group.Add<S::PlayParticleEffector>(nullptr);
    group.Init();
    Engine::SceneObject& point = stage.Manager.CreateObject("Point");
    for (int i = 0; i < 2; ++i) {
        auto& signal = world.Get<C::PlayParticleSignal>(world.NewEntity());
        signal.ParticleType = ParticleType::Frost;
        signal.TempParent = point.GetTransform();
    }
    group.Run();
    EXPECT_EQ(world.GetPool<C::Particle>().Count(), 0);
    EXPECT_EQ(log.Count("no Frost effect template"), 1);
}

TEST(ArrowEffects, ImpactsRequestTheirKindAtTheirPoint) {
    // A plain Stage, because in the Effects struct that name means the struct itself and hides
    // Stage::Effects(arrow).
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 10});
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    auto& effects = stage.Effects(stage.FirstArrow());
    effects.OnHitted();
    effects.OnExplosion();
    effects.OnFrost();
    // Collected before another Frame, which would delete the signals.
    std::vector<std::pair<ParticleType, Engine::Transform*>> requests;
    for (int e : stage.World.Filter<Ecs::Inc<C::PlayParticleSignal>>()) {
        const auto& signal = stage.World.Get<C::PlayParticleSignal>(e);
        requests.emplace_back(signal.ParticleType, signal.TempParent.Get());
    }
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], std::make_pair(ParticleType::Hit, effects._hitted.Get()));
    EXPECT_EQ(requests[1], std::make_pair(ParticleType::Explosion, effects._explosion.Get()));
    EXPECT_EQ(requests[2], std::make_pair(ParticleType::Frost, effects._hitted.Get()));
}

} // namespace
