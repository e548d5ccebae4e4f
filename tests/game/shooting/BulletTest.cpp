/*
 * Follows an arrow through its whole life: a shot becomes a bullet entity, new or taken from the
 * pool, which flies to its target, ends on a hit or after lying too long, and goes back to the
 * pool. Tests queue a shot with Shoot and run a Frame to get the arrow. They then move the clock,
 * call the trigger by hand, or call Finish to reach the pooled state directly. Because the same
 * entity is used again, many checks are about what must be cleared or switched back on between two
 * flights.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ShootingStage.h"
#include "game/upgrades/Components.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Rotation.h"
#include "platform/services/Log.h"

namespace {

using namespace ShootingTest;
using Modules::RP::PlayerUpgrade::Components::BulletRicocheted;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(FlyTime, GrowsWithTheSquareOfTheDistanceAndNeverUnderTheMinimum) {
    struct Case {
        glm::vec3 from, to;
        float speed, expected;
    };
    // The time is (distance / speed)², held at 0.1 s or more. A distance of 2 at speed 10 gives
    // 0.04 and is raised, 10 at 25 gives 0.16 and stands, and the last case is 5 units at speed 2,
    // so 2.5² = 6.25.
    for (const Case c : {Case{{0, 0, 0}, {0, 0, 20}, 10.0f, 4.0f}, // (20 / 10)², not 20 / 10
                         Case{{1, 2, 3}, {1, 2, 5}, 10.0f, 0.1f},  // 0.04 raised to the minimum
                         Case{{0, 0, 0}, {0, 0, 0}, 10.0f, 0.1f},  // no distance at all
                         Case{{0, 0, 0}, {6, 0, 8}, 25.0f, 0.16f}, // 10 units at 25
                         Case{{-3, 4, 0}, {0, 0, 0}, 2.0f, 6.25f}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_FLOAT_EQ(S::BulletSpawner::CalculateFlyTime(c.from, c.to, c.speed), c.expected);
    }
    EXPECT_GT(S::BulletSpawner::CalculateFlyTime({0, 0, 0}, {0, 0, 1}, 0.0f), 1e30f); // no speed: never lands
}

TEST(Spawner, FirstShotInstantiatesAndFillsTheBulletFromTheSignal) {
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 20});
    // The clock is moved off zero so that the spawn time checked below can only have come from it.
    stage.Time->Time = 3.0f;
    const int objectsBefore = stage.Manager.GetObjectCount();
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    ASSERT_EQ(stage.Arrows(), 1);
    // Only growth is checked, because one arrow template may bring several scene objects.
    EXPECT_GT(stage.Manager.GetObjectCount(), objectsBefore);
    const int arrow = stage.FirstArrow();
    const auto& bullet = stage.World.Get<C::Bullet>(arrow);
    EXPECT_EQ(bullet.Start, glm::vec3(0, 2, 0));
    EXPECT_EQ(bullet.TargetEntity, stage.World.PackEntity(enemy));
    EXPECT_EQ(bullet.Target.Get(), &stage.TransformOf(enemy));
    EXPECT_FLOAT_EQ(bullet.SpawnTime, 3.0f);
    EXPECT_FLOAT_EQ(bullet.FloatTime, 4.04f); // (√404 / 10)²
    EXPECT_TRUE(stage.Trigger(arrow).IsActive());
    EXPECT_FALSE(stage.World.Has<C::InPoolTag>(arrow));
    EXPECT_FALSE(stage.World.Has<C::CustomDamage>(arrow));
}

TEST(Spawner, PooledArrowIsReusedWithoutANewSceneObject) {
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 10});
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame(0.3f);
    const int arrow = stage.FirstArrow();
    stage.Finish(arrow);
    ASSERT_TRUE(stage.World.Has<C::InPoolTag>(arrow));
    EXPECT_FALSE(stage.ObjectOf(arrow).ActiveSelf());
    // The trigger is switched off by hand, so finding it active after the second shot proves that
    // the spawner arms a reused arrow again.
    stage.Trigger(arrow).SetActive(false);

    const int objects = stage.Manager.GetObjectCount();
    // The start differs from the first shot's in every coordinate, so a value left over from the
    // first flight would show.
    stage.Shoot({4, 3, 1}, enemy);
    stage.Frame();
    EXPECT_EQ(stage.Manager.GetObjectCount(), objects);
    EXPECT_EQ(stage.Arrows(), 1);
    EXPECT_EQ(stage.Pooled(), 0);
    EXPECT_TRUE(stage.ObjectOf(arrow).ActiveSelf());
    EXPECT_TRUE(stage.Trigger(arrow).IsActive());
    EXPECT_EQ(stage.World.Get<C::Bullet>(arrow).Start, glm::vec3(4, 3, 1));
    // Flying systems ran after the spawner in the same frame: at p = 0 the arrow is at its start.
    ExpectNear(stage.TransformOf(arrow).GetPosition(), {4, 3, 1});
}

TEST(Spawner, TwoShotsWithOnePooledArrowReuseItThenInstantiate) {
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 10});
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    const int pooled = stage.FirstArrow();
    stage.Finish(pooled);

    // Both signals wait for the same frame. The first one takes the pooled arrow, and the second
    // finds the pool empty and instantiates, so an arrow taken from the pool must stop counting as
    // pooled at once.
    stage.Shoot({1, 2, 0}, enemy);
    stage.Shoot({2, 2, 0}, enemy);
    stage.Frame();
    ASSERT_EQ(stage.Arrows(), 2);
    EXPECT_EQ(stage.Pooled(), 0);
    EXPECT_EQ(stage.World.Get<C::Bullet>(pooled).Start, glm::vec3(1, 2, 0));
    int fresh = -1;
    for (int e : stage.World.Filter<Ecs::Inc<C::Bullet>>())
        if (e != pooled) fresh = e;
    ASSERT_GE(fresh, 0);
    EXPECT_EQ(stage.World.Get<C::Bullet>(fresh).Start, glm::vec3(2, 2, 0));
}

TEST(Spawner, PooledArrowWhoseObjectIsGoneIsForgottenAndReplaced) {
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 10});
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    const int lost = stage.FirstArrow();
    // The reference is packed while the entity is alive. An entity number may be given out again,
    // so comparing plain numbers could not tell the replacement from the lost arrow.
    const Ecs::PackedEntity lostRef = stage.World.PackEntity(lost);
    stage.Finish(lost);
    stage.Manager.DestroyImmediate(stage.ObjectOf(lost)); // as when the scene it lived in is unloaded
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    ASSERT_EQ(stage.Arrows(), 1);
    const int arrow = stage.FirstArrow();
    // It is not enough to skip the pooled entity: it has to be deleted, or each later shot would
    // come across it again.
    EXPECT_FALSE(lostRef.IsAlive(stage.World));
    EXPECT_NE(stage.World.PackEntity(arrow), lostRef);
    EXPECT_TRUE(stage.World.Get<Modules::ViewHub::SceneView>(arrow).SceneObject.IsAlive());
    EXPECT_FALSE(stage.World.Has<C::InPoolTag>(arrow));
}

TEST(Spawner, WithoutTheArrowTemplateShotsAreDroppedWithOneError) {
    // The capture is declared before the stage, so it is already listening while the stage is
    // built and outlives it.
    Engine::Log::ScopedCapture log;
    Stage stage("templates/no_such_arrow");
    const int enemy = stage.Enemy({0, 0, 10});
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    // The second shot checks that the error is not repeated, since a missing template would
    // otherwise fill the log with every shot.
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    EXPECT_EQ(stage.Arrows(), 0);
    EXPECT_EQ(log.Count("BulletSpawner: the arrow template \"templates/no_such_arrow\""), 1);
}

TEST(Spawner, MultishotArrowCarriesReducedDamageUntilItIsPooled) {
    Stage stage;
    stage.Upgrades->DamageIncreasedLevel = 2; // × 2
    stage.Upgrades->DamageBought = 1;         // + 50 %
    const int enemy = stage.Enemy({0, 0, 10});
    stage.Shoot({0, 2, 0}, enemy, true);
    stage.Frame();
    const int arrow = stage.FirstArrow();
    ASSERT_TRUE(stage.World.Has<C::CustomDamage>(arrow));
    // That is 40 × 2 × 1.5 × 0.5 = 60: the damage before upgrades, the level multiplier, the
    // bought bonus and the multishot half.
    EXPECT_FLOAT_EQ(stage.World.Get<C::CustomDamage>(arrow).Value, 40.0f * 2.0f * 1.5f * 0.5f);
    // The ricochet count is put on by hand to check that pooling removes this component too.
    stage.World.Get<BulletRicocheted>(arrow).Count = 2;

    stage.Finish(arrow);
    EXPECT_FALSE(stage.World.Has<C::CustomDamage>(arrow));
    EXPECT_FALSE(stage.World.Has<BulletRicocheted>(arrow));
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    // The same entity comes back, so a leftover CustomDamage would have made this normal arrow hit
    // with multishot damage.
    EXPECT_EQ(stage.FirstArrow(), arrow);
    EXPECT_FALSE(stage.World.Has<C::CustomDamage>(arrow));
}

// Flight along the straight-descent curve (1 - p): y runs linearly from the start to the aim point.
TEST(Flight, HomesOnALivingTargetHalfAUnitAboveIt) {
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 10});
    stage.Shoot({0, 2, 0}, enemy); // flight time 1.04 s
    stage.Frame();
    const int arrow = stage.FirstArrow();
    // The flight time is fixed by the shot. After the enemy moves it would come out as 1.2 s, and
    // half of 1.04 s would no longer be the midpoint checked below.
    const float flight = stage.World.Get<C::Bullet>(arrow).FloatTime;

    stage.TransformOf(enemy).SetPosition({4, 0, 10}); // the enemy moves; the arrow follows
    stage.Frame(flight * 0.5f);
    // Halfway, x and z are half of the target's (4, 10), and y is midway between the start at 2
    // and the aim point at 0.5, which is 1.25.
    ExpectNear(stage.TransformOf(arrow).GetPosition(), {2, 1.25f, 5});
    // The stored position is the target's own, without the half-unit lift. The pointing direction
    // is taken from it as well, which gives (4, -2, 10).
    EXPECT_EQ(stage.World.Get<C::Bullet>(arrow).TargetPosition, glm::vec3(4, 0, 10));
    // It keeps pointing from its start to the target, not along its path.
    ExpectNear(stage.TransformOf(arrow).Forward(), glm::normalize(glm::vec3(4, -2, 10)));

    // One and a half flight times have now passed, so progress is held at the end of the path,
    // while the limit of two flight times that ends an arrow is not yet reached.
    stage.Frame(flight); // past the end: it rests on the aim point
    ExpectNear(stage.TransformOf(arrow).GetPosition(), {4, 0.5f, 10});
}

TEST(Flight, TargetDestroyedMidFlightLandsOnItsLastPositionWithoutTheLift) {
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 10});
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    const int arrow = stage.FirstArrow();
    const float flight = stage.World.Get<C::Bullet>(arrow).FloatTime;
    stage.TransformOf(enemy).SetPosition({2, 0, 10});
    // This frame is needed for the arrow to record the moved position, because once the entity is
    // deleted there is nothing left to read it from.
    stage.Frame(flight * 0.25f); // last seen at (2, 0, 10)
    stage.World.DelEntity(enemy);
    stage.Frame(flight);
    // The lift belongs to a living target, so the arrow comes to rest at y = 0 and not at 0.5.
    ExpectNear(stage.TransformOf(arrow).GetPosition(), {2, 0, 10});
    EXPECT_EQ(stage.World.Get<C::Bullet>(arrow).TargetPosition, glm::vec3(2, 0, 10));
}

TEST(Flight, CurveValueOneKeepsTheStartHeightAndAboveOneLiftsAboveIt) {
    Stage stage;
    C::Bullet bullet; // no target entity: nothing to follow
    bullet.Start = {0, 2, 0};
    bullet.TargetPosition = {0, 0, 10};
    struct Case {
        float curveValue, expectedY;
    };
    // The height is the target's y plus the curve value times the difference between start and
    // target. With a start at 2 and a target at 0, 0.25 gives 0.5 and 1.5 gives 3, so the value
    // must not be clamped to 1.
    for (const Case c : {Case{1.0f, 2.0f}, Case{0.0f, 0.0f}, Case{1.5f, 3.0f}, Case{0.25f, 0.5f}}) {
        SCOPED_TRACE(c.curveValue);
        // A curve with a single key has the same value everywhere, so the progress of 0.5 affects
        // only the horizontal position and z stays at 5.
        stage.Config.FlyCurve.Keys = {{0.0f, c.curveValue, 0.0f, 0.0f}};
        const glm::vec3 p = stage.Fly->GetPosition(0.5f, bullet);
        EXPECT_NEAR(p.y, c.expectedY, 1e-5f);
        EXPECT_NEAR(p.z, 5.0f, 1e-5f);
    }
}

TEST(Hits, ContactWithAnEnemyReportsDamageOnceAndEndsTheArrow) {
    Stage stage;
    const int first = stage.Enemy({0, 0, 10});
    const int second = stage.Enemy({1, 0, 10});
    // The collider sits on a child: the enemy's entity is found on an ancestor.
    Engine::SceneObject& part = stage.Manager.CreateObject("Arm", &stage.ObjectOf(first));
    part.SetTag("Enemy");
    auto& firstCollider = part.AddComponent<Engine::BoxCollider>();
    auto& secondCollider = stage.ObjectOf(second).AddComponent<Engine::BoxCollider>();
    auto& untagged = stage.Manager.CreateObject("Rock").AddComponent<Engine::BoxCollider>();

    // A multishot arrow is used because its damage is not zero, so the test can see that the value
    // reaches the hit signal.
    stage.Shoot({0, 2, 0}, first, true);
    stage.Frame();
    const int arrow = stage.FirstArrow();
    const float damage = stage.World.Get<C::CustomDamage>(arrow).Value;

    stage.Trigger(arrow).OnTriggerEnter(untagged); // not an enemy: ignored
    EXPECT_TRUE(stage.Trigger(arrow).IsActive());
    EXPECT_FALSE(stage.World.Has<C::HittedSignal>(arrow));

    stage.Trigger(arrow).OnTriggerEnter(firstCollider);
    // Both contacts arrive before any system runs, as when an arrow touches two enemies in one
    // physics step. The first call itself has to disarm the trigger, or the arrow would deal
    // damage twice.
    stage.Trigger(arrow).OnTriggerEnter(secondCollider); // after the first hit: ignored
    auto& hits = stage.World.Filter<Ecs::Inc<C::BulletHittedEnemySignal>>();
    ASSERT_EQ(hits.Count(), 1);
    const auto& hit = stage.World.Get<C::BulletHittedEnemySignal>(hits.First());
    EXPECT_EQ(hit.Enemy, stage.World.PackEntity(first));
    EXPECT_EQ(hit.Bullet, stage.World.PackEntity(arrow));
    EXPECT_FLOAT_EQ(hit.CustomDamage, damage);
    EXPECT_TRUE(stage.World.Has<C::HittedSignal>(arrow));
    EXPECT_FALSE(stage.Trigger(arrow).IsActive());

    stage.Frame(); // hit processing: a Hit effect, then the arrow is pooled the same frame
    EXPECT_TRUE(stage.World.Has<C::InPoolTag>(arrow));
    EXPECT_EQ(stage.World.Filter<Ecs::Inc<C::HitParticleTag>>().Count(), 1);
}

// The tag alone decides that the arrow ends, while the entity found from the collider decides
// whether damage is reported. An object with the tag but no entity therefore gives a HittedSignal
// without a BulletHittedEnemySignal.
TEST(Hits, EnemyTaggedColliderWithoutEntityEndsTheArrowWithoutDamage) {
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 10});
    Engine::SceneObject& prop = stage.Manager.CreateObject("Shield");
    prop.SetTag("Enemy");
    auto& collider = prop.AddComponent<Engine::BoxCollider>();
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    const int arrow = stage.FirstArrow();
    stage.Trigger(arrow).OnTriggerEnter(collider);
    EXPECT_EQ(stage.World.GetPool<C::BulletHittedEnemySignal>().Count(), 0);
    EXPECT_TRUE(stage.World.Has<C::HittedSignal>(arrow));
    stage.Frame();
    EXPECT_TRUE(stage.World.Has<C::InPoolTag>(arrow));
}

// Such an arrow has no CustomDamage component, and the signal expresses that as 0.
TEST(Hits, NormalArrowReportsZeroCustomDamage) {
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 10});
    auto& collider = stage.ObjectOf(enemy).AddComponent<Engine::BoxCollider>();
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    stage.Trigger(stage.FirstArrow()).OnTriggerEnter(collider);
    auto& hits = stage.World.Filter<Ecs::Inc<C::BulletHittedEnemySignal>>();
    ASSERT_EQ(hits.Count(), 1);
    EXPECT_EQ(stage.World.Get<C::BulletHittedEnemySignal>(hits.First()).CustomDamage, 0.0f);
}

TEST(Landing, MissedArrowEndsStrictlyAfterTwiceItsFlightTime) {
    Stage stage;
    const int enemy = stage.Enemy({0, 2, 1}); // 1 unit away: the 0.1 s minimum flight
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    const int arrow = stage.FirstArrow();
    ASSERT_FLOAT_EQ(stage.World.Get<C::Bullet>(arrow).FloatTime, 0.1f);
    // The time is set directly because adding up steps could round to just over the limit. At
    // exactly 0.2 the arrow must stay, so the comparison with twice the flight time is strict.
    stage.Time->Time = 0.2f; // exactly 2 × FloatTime: still lying there, still armed
    stage.Frame();
    EXPECT_FALSE(stage.World.Has<C::InPoolTag>(arrow));
    EXPECT_TRUE(stage.Trigger(arrow).IsActive());
    // The extra 0.01 s passes the limit, and the arrow is disarmed, hidden and pooled within this
    // one frame.
    stage.Frame(0.01f);
    EXPECT_TRUE(stage.World.Has<C::InPoolTag>(arrow));
    EXPECT_FALSE(stage.Trigger(arrow).IsActive());
    EXPECT_FALSE(stage.ObjectOf(arrow).ActiveSelf());
}

TEST(Trail, ReusedArrowShowsItsTrailAfterATenthOfASecondAndPoolingHidesItAtOnce) {
    Stage stage;
    const int enemy = stage.Enemy({0, 0, 10});
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame();
    const int arrow = stage.FirstArrow();
    Engine::TrailRenderer& trail = *stage.Effects(arrow)._flyTrail.Get();
    EXPECT_TRUE(trail.IsEnabled()); // a fresh arrow's trail is as authored
    stage.Finish(arrow);
    EXPECT_FALSE(trail.IsEnabled());

    stage.Shoot({0, 2, 0}, enemy);
    // The delay includes the spawn frame: 0.05, then 0.09 after the next step, and 0.11 after the
    // third, which is the first sum above 0.1.
    stage.Frame(0.05f);
    EXPECT_FALSE(trail.IsEnabled());
    stage.Frame(0.04f);
    EXPECT_FALSE(trail.IsEnabled());
    stage.Frame(0.02f);
    EXPECT_TRUE(trail.IsEnabled());

    // Pooled again before the delay ran out: the trail stays off.
    stage.Finish(arrow);
    stage.Shoot({0, 2, 0}, enemy);
    stage.Frame(0.02f);
    stage.Finish(arrow);
    // By now 0.22 s have passed since the shot, well over the delay. Pooling therefore has to
    // cancel the pending switch-on, or the trail would light up on an arrow in the pool.
    stage.Frame(0.2f);
    EXPECT_FALSE(trail.IsEnabled());
}

} // namespace
