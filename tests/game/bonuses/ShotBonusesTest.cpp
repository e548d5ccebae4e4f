// The bonuses that change shots and hits: extra multishot arrows and where they go, ricochets to the
// next enemy, critical hits and headshots with their rising chances, life drain, the explosion's
// reach and frost's slow-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/ecs/TimeService.h"
#include "data/config/GameConfig.h"
#include "game/bonuses/CritAndHeadshotProcessing.h"
#include "game/bonuses/ExplosionShotProcessing.h"
#include "game/bonuses/FrostShotProcessing.h"
#include "game/bonuses/LifeDrainProcessing.h"
#include "game/bonuses/RicochetProcessing.h"
#include "game/bonuses/TripleShotProcessing.h"
#include "game/common/Components.h"
#include "game/enemy/Components.h"
#include "game/enemy/SpeedChangerProcessing.h"
#include "game/player/Components.h"
#include "game/shooting/BulletOnTrigger.h"
#include "game/shooting/Components.h"
#include "game/upgrades/Components.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "view/EntityRef.h"
#include "view/SceneView.h"

namespace {

namespace SC = Modules::RP::Shooting::Components;
namespace UP = Modules::RP::PlayerUpgrade;
using Modules::RP::Enemy::Components::Enemy;
using Modules::RP::Enemy::Components::SpeedChanger;

// A world with bound scene objects, the shared objects of the game group and one system under test.
struct Stage {
    // A test adds its systems with Use, builds enemies, arrows and signals, and then calls Run.
    // The shared objects are injected here, before any system exists, and initialisation waits for
    // the first Run.
    Stage() {
        manager.CreateScene("Main", 1);
        config.PlayerDamage = 10.0f;
        config.BulletSpeed = 10.0f;
        config.TripleShootArea = 2.0f;
        config.TripleShootEnemyFindRange = 5.0f;
        // Entry 0 belongs to level 1. Level 1 therefore gives three extra arrows and level 2 gives
        // two, which shows that the entry is taken as it stands and the levels are not added up.
        config.TripleShootNumberOfArrows = {3, 2};
        config.RicochetDmgMultiplier = 0.5f;
        config.RicochetMinSqrDistance = 1.0f;
        config.NumberOfRicochet = {1, 2, 3};
        config.CritChance = {0.1f};
        config.EachNonCritIncreaseChance = 0.05f;
        config.CritDamageMultiplier = {3.0f};
        config.HeadshotChance = {0.2f};
        config.EachNonHeadshotIncreaseChance = 0.1f;
        config.DamageToLifeMultiplier = {0.5f};
        config.ExplosionShootDmgMultiplier = 2.0f;
        config.ExplosionRange = {3.0f};
        config.FrostSpeedMultiplier = {0.4f};
        config.FrostActiveTime = 2.0f;
        game.Inject<Modules::RP::Data::GameConfig>(config);
        game.Inject(upgrades);
        game.Inject(time);
    }
    ~Stage() {
        game.Destroy();
        world.Destroy();
    }
    // Systems run in the order in which they are added, and they have to be added before the first
    // Run. The returned reference lets a test read a system's counters.
    template <class T> T& Use() {
        T& system = game.Add<T>();
        return system;
    }
    void Run() {
        // Initialisation happens once, so a test can call Run repeatedly and the systems keep
        // their counters between frames.
        if (!game.IsInitialized()) game.Init();
        game.Run();
    }
    // Links both ways: EntityRef leads from the scene object to the entity, and SceneView leads
    // from the entity to the object and its transform. Code that starts from a collider needs the
    // first, code that starts from a signal needs the second.
    Engine::SceneObject& Object(const std::string& name, glm::vec3 position, int entity) {
        Engine::SceneObject& object = manager.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Modules::ViewHub::EntityRef>().Entity = world.PackEntity(entity);
        auto& view = world.Add<Modules::ViewHub::SceneView>(entity);
        view.SceneObject = object;
        view.Transform = object.GetTransform();
        return object;
    }
    int MakeEnemy(glm::vec3 position) {
        const int entity = world.NewEntity();
        world.Add<Enemy>(entity).CurrentHP = 100.0f;
        Object("Enemy", position, entity).SetTag("Enemy");
        return entity;
    }
    int MakeArcher(float yawDegrees = 0.0f) {
        const int entity = world.NewEntity();
        auto& player = world.Add<Modules::RP::Player::Components::Player>(entity);
        Engine::SceneObject& object = Object("Archer", glm::vec3(0.0f, 5.0f, 0.0f), entity);
        // A yaw of 0 leaves the archer's right along +x, and 180 degrees turns it to -x. The
        // multishot spread depends on this.
        object.GetTransform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        Engine::SceneObject& bar = manager.CreateObject("Bar", &object);
        auto& slider = bar.AddComponent<Engine::Slider>();
        slider.SetMaxValue(100.0f);
        player.HPBar = slider;
        // The health starts at half of the bar, leaving room to see both a partial heal and the
        // cap.
        player.CurrentHP = 50.0f;
        return entity;
    }
    // An arrow at `position` that touched an enemy this frame, as the hit trigger leaves it.
    int MakeHitArrow(glm::vec3 position) {
        const int entity = world.NewEntity();
        world.Add<SC::Bullet>(entity);
        Engine::SceneObject& object = Object("Arrow", position, entity);
        auto& trigger = object.AddComponent<Modules::RP::Shooting::ViewComponents::BulletOnTrigger>();
        // The signal keeps a link to the trigger, through which a ricochet can make the arrow able
        // to hit again.
        world.Add<SC::BulletHitTrigger>(entity).HitTrigger = trigger;
        world.Add<SC::HittedSignal>(entity);
        world.Add<Modules::RP::Components::DestroySignal>(entity);
        return entity;
    }
    // A hit signal of `arrow` on `enemy` with `damage`.
    int Hit(int arrow, int enemy, float damage = 0.0f) {
        const int entity = world.NewEntity();
        auto& hit = world.Add<SC::BulletHittedEnemySignal>(entity);
        // A damage of 0 means that no custom value is set and the normal player damage applies.
        hit.CustomDamage = damage;
        hit.Enemy = world.PackEntity(enemy);
        // A negative arrow leaves an empty reference that unpacks to nothing, for hits whose arrow
        // does not matter or is already gone.
        hit.Bullet = arrow >= 0 ? world.PackEntity(arrow) : Ecs::PackedEntity{};
        return entity;
    }
    void Shoot(int target) {
        // This is the aimed shot. It carries no TripleShootTag, and that is how the multishot test
        // tells it from the extra ones.
        auto& shot = world.Add<SC::ShotSignal>(world.NewEntity());
        shot.ShootPoint = glm::vec3(0.0f, 5.0f, 0.0f);
        shot.Target = world.Get<Modules::ViewHub::SceneView>(target).Transform;
        shot.TargetPosition = shot.Target->GetPosition();
        shot.TargetEntity = world.PackEntity(target);
    }
    glm::vec3 PositionOf(int entity) {
        return world.Get<Modules::ViewHub::SceneView>(entity).Transform->GetPosition();
    }

    Engine::SceneManager manager;
    Ecs::World world;
    Ecs::Systems game{world, "GWGame"};
    Modules::RP::Data::GameConfig config;
    std::shared_ptr<Modules::RP::Data::PlayerUpgrades> upgrades =
        std::make_shared<Modules::RP::Data::PlayerUpgrades>();
    std::shared_ptr<Modules::Utils::TimeService> time = std::make_shared<Modules::Utils::TimeService>();
};

struct MultishotCase {
    const char* Name;
    int Level;
    float ArcherYaw;
    std::vector<glm::vec3> Others;       // enemies besides the target at (0, 0, 10)
    std::vector<int> ExpectedEnemyShots; // indexes into Others, nearest first
    std::vector<float> ExpectedOffsets;  // ground shots: x offsets from the target
};

TEST(Multishot, ExtraShotsGoToTheNearestEnemiesThenSpreadAlongTheArchersRight) {
    const glm::vec3 target(0.0f, 0.0f, 10.0f);
    // Ground shots step by TripleShootArea = 2 and skip offset 0, where the aimed arrow lands.
    // Three shots left over give -2, 2, 4, two give -2, 2 and one gives 2. An enemy at z = 16 is 6
    // away, beyond the range of 5. In the level 2 case the distances are 4, 1, 3, 2, 4, so indexes
    // 1 and 3 are taken.
    const MultishotCase cases[] = {
        {"level 0: nothing", 0, 0, {{1, 0, 10}}, {}, {}},
        {"two near enemies, one ground shot to the right", 1, 0, {{0, 0, 13}, {1, 0, 10}}, {1, 0}, {2}},
        {"nobody near", 1, 0, {{0, 0, 16}}, {}, {-2, 2, 4}},
        {"the archer turned round turns the spread", 1, 180, {}, {}, {2, -2, -4}},
        {"level 2 takes the two nearest of five",
         2,
         0,
         {{4, 0, 10}, {1, 0, 10}, {3, 0, 10}, {2, 0, 10}, {0, 0, 14}},
         {1, 3},
         {}},
        {"equal distances count once", 1, 0, {{1, 0, 10}, {-1, 0, 10}}, {0}, {-2, 2}},
    };
    for (const MultishotCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Stage stage;
        stage.Use<UP::TripleShotProcessing>();
        stage.upgrades->TripleShotLevel = c.Level;
        stage.MakeArcher(c.ArcherYaw);
        const int aimed = stage.MakeEnemy(target);
        // The entities are kept in the order of Others, so an entity found in a shot can be turned
        // back into its index there.
        std::vector<int> others;
        for (glm::vec3 p : c.Others) others.push_back(stage.MakeEnemy(p));
        stage.Shoot(aimed);
        stage.Run();

        auto& shots = stage.world.GetPool<SC::ShotSignal>();
        // The 1 is the aimed shot, which stays. The second case, for example, expects 1 + 2 + 1 =
        // 4 signals.
        ASSERT_EQ(shots.Count(), 1 + c.ExpectedEnemyShots.size() + c.ExpectedOffsets.size());
        std::vector<int> enemyShots;
        std::vector<float> offsets;
        for (int i = 0; i < shots.Count(); ++i) {
            const int e = shots.Entities()[i];
            if (!stage.world.Has<UP::Components::TripleShootTag>(e)) continue;
            const SC::ShotSignal& shot = stage.world.Get<SC::ShotSignal>(e);
            EXPECT_EQ(shot.ShootPoint, glm::vec3(0.0f, 5.0f, 0.0f));
            int enemy = 0;
            // The reference decides the kind of shot: one that unpacks is aimed at an enemy, an
            // empty one goes to the ground.
            if (shot.TargetEntity.Unpack(stage.world, enemy)) {
                EXPECT_NE(enemy, aimed) << "the aimed enemy gets no extra shot";
                EXPECT_EQ(shot.TargetPosition, stage.PositionOf(enemy));
                enemyShots.push_back(
                    static_cast<int>(std::find(others.begin(), others.end(), enemy) - others.begin()));
            } else {
                // A ground shot has only a fixed position to fly to. At yaw 0 or 180 the spread
                // runs along x, so z stays that of the target.
                EXPECT_FALSE(shot.Target);
                EXPECT_NEAR(shot.TargetPosition.z, target.z, 1e-4f);
                // Turning the archer leaves small rounding errors in x. Rounding to thousandths
                // allows the exact vector comparison below.
                offsets.push_back(std::round((shot.TargetPosition.x - target.x) * 1000.0f) / 1000.0f);
            }
        }
        // The order is compared too, so shots must be created nearest enemy first.
        EXPECT_EQ(enemyShots, c.ExpectedEnemyShots);
        EXPECT_EQ(offsets, c.ExpectedOffsets);
    }
}

TEST(Ricochet, AHitArrowFliesOnToTheNearestOtherEnemyWhileRicochetsLast) {
    Stage stage;
    stage.Use<UP::RicochetProcessing>();
    stage.upgrades->RicochetLevel = 1;
    stage.time->Time = 7.0f;
    // The squared distance to the arrow is 0.5² = 0.25, below the minimum of 1, which keeps an
    // arrow from choosing the enemy it has just hit.
    const int hitEnemy = stage.MakeEnemy({0, 0, 10.5f}); // within RicochetMinSqrDistance
    const int near = stage.MakeEnemy({3, 0, 10});
    stage.MakeEnemy({-5, 0, 10});
    // At a squared distance of 2.25 this is the nearest enemy that passes the minimum, ahead of
    // the expected one at 9. Only its hit mark rules it out.
    const int marked = stage.MakeEnemy({1.5f, 0, 10});
    stage.world.Add<SC::HittedSignal>(marked); // already hit this frame: never chosen
    const int arrow = stage.MakeHitArrow({0, 0, 10});
    stage.world.Add<SC::CustomDamage>(arrow).Value = 2.0f; // a multishot arrow's damage
    stage.Run();

    const SC::Bullet& bullet = stage.world.Get<SC::Bullet>(arrow);
    EXPECT_EQ(bullet.TargetEntity, stage.world.PackEntity(near));
    // The new leg starts where the arrow is now and its clock restarts at the current time of 7.
    // With the old start the flight would be computed from the wrong place.
    EXPECT_EQ(bullet.Start, glm::vec3(0, 0, 10));
    EXPECT_EQ(bullet.TargetPosition, glm::vec3(3, 0, 10));
    EXPECT_FLOAT_EQ(bullet.SpawnTime, 7.0f);
    // The squared distance 9 over the squared speed 100 is 0.09, which is raised to the lower
    // bound of 0.1.
    EXPECT_FLOAT_EQ(bullet.FloatTime, 0.1f) << "9 / 10², at least the shortest flight";
    // The earlier custom damage of 2 is replaced and not scaled: 10 × 0.5 = 5, where scaling it
    // would give 1.
    EXPECT_FLOAT_EQ(stage.world.Get<SC::CustomDamage>(arrow).Value, 5.0f) << "player damage × 0.5";
    // The trigger must be active again and the destroy mark gone, otherwise the arrow could not
    // hit its new target or would be removed on the way.
    EXPECT_TRUE(stage.world.Get<SC::BulletHitTrigger>(arrow).HitTrigger->IsActive());
    EXPECT_FALSE(stage.world.Has<Modules::RP::Components::DestroySignal>(arrow));
    EXPECT_EQ(stage.world.Get<UP::Components::BulletRicocheted>(arrow).Count, 1);
    (void)hitEnemy;

    // The second hit: no ricochet left, the arrow is pooled as usual.
    stage.world.Add<Modules::RP::Components::DestroySignal>(arrow);
    stage.Run();
    EXPECT_TRUE(stage.world.Has<Modules::RP::Components::DestroySignal>(arrow));
    // Level 1 allows one ricochet, so the count stays at 1 and the target of the first leg is left
    // unchanged.
    EXPECT_EQ(stage.world.Get<UP::Components::BulletRicocheted>(arrow).Count, 1);
    EXPECT_EQ(stage.world.Get<SC::Bullet>(arrow).TargetEntity, stage.world.PackEntity(near));
}

TEST(Ricochet, WithoutATargetTheRicochetIsUsedUpAndLevelZeroDoesNothing) {
    // Level 2 allows two ricochets, so the arrow has some left and fails only for want of a
    // target.
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        Stage stage;
        stage.Use<UP::RicochetProcessing>();
        stage.upgrades->RicochetLevel = level;
        // This enemy is 0.2 away, a squared distance of 0.04, and counts as the one just hit.
        stage.MakeEnemy({0, 0, 10.2f});
        stage.MakeEnemy({0, 0, 200}); // beyond NOT_NEAR
        const int arrow = stage.MakeHitArrow({0, 0, 10});
        stage.Run();
        EXPECT_TRUE(stage.world.Has<Modules::RP::Components::DestroySignal>(arrow));
        // At level 2 the counter is added even though no target was found, so the attempt costs
        // one ricochet. At level 0 the arrow is not touched at all.
        EXPECT_EQ(stage.world.Has<UP::Components::BulletRicocheted>(arrow), level > 0);
        if (level > 0) {
            EXPECT_EQ(stage.world.Get<UP::Components::BulletRicocheted>(arrow).Count, 1);
        }
    }
}

// The damage a hit signal carries after the crit and headshot roll, predicted from a copy of the
// shared random source.
TEST(CritAndHeadshot, ChancesRiseByMissesOfCountedHitsAndResetOnSuccess) {
    Engine::Random::InitState(1234);
    Stage stage;
    auto& system = stage.Use<UP::CritAndHeadshotProcessing>();
    stage.upgrades->CritLevel = 1;
    const int enemy = stage.MakeEnemy({0, 0, 10});
    const int arrow = stage.MakeHitArrow({0, 0, 10});
    // This is a copy taken from the shared generator, so it yields the same numbers without using
    // any up. It stays in step only if the system draws once per hit, which also means that a
    // headshot level of 0 must not draw.
    Engine::RandomGenerator predict = Engine::Random::Shared();
    int misses = 0, crits = 0;
    for (int i = 0; i < 60; ++i) {
        const int signal = stage.Hit(arrow, enemy);
        // The chance starts at 0.1 and grows by 0.05 for each miss in a row, so after three misses
        // it is 0.25. The counter goes back to zero on a critical hit.
        const bool crit = predict.Value() <= 0.1f + 0.05f * static_cast<float>(misses);
        stage.Run();
        const float damage = stage.world.Get<SC::BulletHittedEnemySignal>(signal).CustomDamage;
        // A critical hit writes 10 × 3 = 30. A miss leaves 0, the mark for normal damage.
        EXPECT_FLOAT_EQ(damage, crit ? 30.0f : 0.0f) << "hit " << i;
        misses = crit ? 0 : misses + 1;
        crits += crit;
        EXPECT_EQ(system.NumberOfNonCrit(), misses);
        // A signal left behind would be rolled again in the next Run, and the prediction would
        // fall out of step.
        stage.world.Del<SC::BulletHittedEnemySignal>(signal);
    }
    // The loose bounds make sure that both outcomes occurred, so the comparison above did test
    // each branch.
    EXPECT_GT(crits, 3);
    EXPECT_LT(crits, 40);
}

TEST(CritAndHeadshot, RicochetedArrowsRollTheBaseChanceAndDamageIsRewrittenInOrder) {
    Engine::Random::InitState(99);
    Stage stage;
    auto& system = stage.Use<UP::CritAndHeadshotProcessing>();
    stage.upgrades->CritLevel = 1;
    stage.upgrades->HeadShotLevel = 1;
    const int enemy = stage.MakeEnemy({0, 0, 10});
    const int arrow = stage.MakeHitArrow({0, 0, 10});
    // This component marks the arrow as ricocheted. Its hits are rolled but not counted, so the
    // chances stay at their base values.
    stage.world.Add<UP::Components::BulletRicocheted>(arrow);
    Engine::RandomGenerator predict = Engine::Random::Shared();
    for (int i = 0; i < 40; ++i) {
        const int signal = stage.Hit(arrow, enemy, 4.0f); // a multishot or ricochet arrow's damage
        // The order of the two draws matters: the critical roll comes first, and the headshot roll
        // follows whether or not the first one succeeded.
        const bool crit = predict.Value() <= 0.1f;
        const bool headshot = predict.Value() <= 0.2f;
        stage.Run();
        const float damage = stage.world.Get<SC::BulletHittedEnemySignal>(signal).CustomDamage;
        // The custom damage of 4 becomes 4 × 3 = 12 on a critical hit. A headshot is applied
        // afterwards and overwrites either value with 999.
        EXPECT_FLOAT_EQ(damage, headshot ? 999.0f : crit ? 12.0f : 4.0f) << "hit " << i;
        // Most of these rolls miss, yet neither counter moves, because the arrow has ricocheted.
        EXPECT_EQ(system.NumberOfNonCrit(), 0);
        EXPECT_EQ(system.NumberOfNonHeadshot(), 0);
        stage.world.Del<SC::BulletHittedEnemySignal>(signal);
    }
}

TEST(CritAndHeadshot, CertainRollsOnAHitWhoseEntitiesAreGoneStillRewriteTheDamage) {
    const struct {
        const char* Name;
        int HeadShotLevel;
        float Expected;
    } cases[] = {{"a critical hit multiplies the normal damage", 0, 30.0f},
                 {"a headshot after it replaces the critical damage", 1, 999.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Stage stage;
        stage.Use<UP::CritAndHeadshotProcessing>();
        stage.upgrades->CritLevel = 1;
        stage.upgrades->HeadShotLevel = c.HeadShotLevel;
        // A chance of 1 makes every roll succeed, so no seed is needed.
        stage.config.CritChance = {1.0f};
        stage.config.HeadshotChance = {1.0f};
        const int enemy = stage.MakeEnemy({0, 0, 10});
        const int signal = stage.Hit(-1, enemy);
        // The signal still holds a reference to the deleted enemy, and it has no arrow either. The
        // damage has to be rewritten without either of them: 10 × 3 = 30, or 999 with a headshot.
        stage.world.DelEntity(enemy);
        stage.Run();
        EXPECT_FLOAT_EQ(stage.world.Get<SC::BulletHittedEnemySignal>(signal).CustomDamage, c.Expected);
    }
}

TEST(LifeDrain, EachHitHealsByItsDamageUpToTheMaximum) {
    struct Case {
        const char* Name;
        int Level;
        // The archer starts at 50 and gains half of each hit's damage. Two normal hits give 50 + 5
        // + 5 = 60, a custom 8 gives 54, and 999 would add 499.5 but stops at the bar's maximum of
        // 100.
        std::vector<float> Damages;
        float ExpectedHP;
    } cases[] = {{"normal damage twice", 1, {0.0f, 0.0f}, 60.0f},
                 {"custom damage", 1, {8.0f}, 54.0f},
                 {"a headshot heals to the maximum only", 1, {999.0f}, 100.0f},
                 {"level 0", 0, {8.0f}, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Stage stage;
        stage.Use<UP::LifeDrainProcessing>();
        stage.upgrades->LifeDrainLevel = c.Level;
        const int archer = stage.MakeArcher();
        const int enemy = stage.MakeEnemy({0, 0, 10});
        for (float d : c.Damages) stage.Hit(-1, enemy, d);
        stage.Run();
        EXPECT_FLOAT_EQ(stage.world.Get<Modules::RP::Player::Components::Player>(archer).CurrentHP,
                        c.ExpectedHP);
    }
}

TEST(Explosion, MarksEveryEnemyInRangeOnceAndKeepsEarlierHits) {
    Stage stage;
    Engine::PhysicsSettings settings;
    // The layer is named before the physics world is built from these settings. The bodies below
    // use the same number, 9.
    settings.SetLayerName(9, "Enemy");
    Engine::PhysicsWorld physics(settings);
    stage.Use<UP::ExplosionShotProcessing>();
    stage.upgrades->ExplosionShotLevel = 1;
    const auto enemyWithBody = [&](glm::vec3 p, int layer) {
        const int e = stage.MakeEnemy(p);
        Engine::SceneObject& object = *stage.world.Get<Modules::ViewHub::SceneView>(e).SceneObject;
        // The collider sits on a child, while the entity reference is on the parent. The system
        // therefore has to get from the collider it finds up to the enemy's object.
        Engine::SceneObject& body = stage.manager.CreateObject("Body", &object);
        body.SetLayer(layer);
        body.AddComponent<Engine::SphereCollider>().Radius = 0.5f;
        return e;
    };
    // Measured from the arrow, the first enemy is at 0 and the next two are at 2, inside the range
    // of 3. The one at 6 stays outside even with its radius of 0.5. The last is only 1 away but
    // lies on another layer.
    const int touched = enemyWithBody({0, 0, 10}, 9);
    const int beside = enemyWithBody({2, 0, 10}, 9);
    const int earlier = enemyWithBody({0, 0, 12}, 9);
    const int far = enemyWithBody({6, 0, 10}, 9);
    const int otherLayer = enemyWithBody({-1, 0, 10}, 0);
    // This enemy was already hit before the explosion. Its damage of 7 must survive, so the
    // explosion may add hit marks but not replace them.
    stage.world.Add<SC::HittedSignal>(earlier).CustomDamage = 7.0f;
    const int arrow = stage.MakeHitArrow({0, 0, 10});
    stage.world.Add<SC::BulletAnimations>(arrow);
    stage.Run();
    // The explosion damage is the player damage times the multiplier, 10 × 2 = 20.
    for (int e : {touched, beside}) EXPECT_FLOAT_EQ(stage.world.Get<SC::HittedSignal>(e).CustomDamage, 20.0f);
    EXPECT_FLOAT_EQ(stage.world.Get<SC::HittedSignal>(earlier).CustomDamage, 7.0f);
    EXPECT_FALSE(stage.world.Has<SC::HittedSignal>(far));
    EXPECT_FALSE(stage.world.Has<SC::HittedSignal>(otherLayer));
}

TEST(Frost, HitsSlowTheEnemyUntilFrostActiveTimeAfterTheLastHit) {
    Stage stage;
    // In the game's order: the slow-down's own countdown runs before the hit effects.
    stage.Use<Modules::RP::Enemy::Systems::SpeedChangerProcessing>();
    // Because the countdown runs first, a slow-down set in this frame loses no time until the next
    // one. The full 2 s therefore last eight frames of 0.25 s.
    stage.Use<UP::FrostShotProcessing>();
    stage.upgrades->FrostLevel = 1;
    const int enemy = stage.MakeEnemy({0, 0, 10});
    // Frames of 0.25 s; a hit signal lives for one frame.
    const auto frame = [&](bool hit) {
        const int signal = hit ? stage.Hit(-1, enemy) : -1;
        stage.time->DeltaTime = 0.25f;
        stage.Run();
        // Deleting the signal keeps one hit from refreshing the slow-down in the following frames.
        if (signal >= 0) stage.world.DelEntity(signal);
    };
    frame(true);
    ASSERT_TRUE(stage.world.Has<SpeedChanger>(enemy));
    EXPECT_FLOAT_EQ(stage.world.Get<SpeedChanger>(enemy).SpeedMultiplier, 0.4f);
    // These four frames use up 1 s of the 2 s. Without a restart the slow-down would end within
    // the seven frames checked after the second hit.
    for (int i = 0; i < 4; ++i) frame(false); // 1 s
    frame(true);                              // the time starts again
    for (int i = 0; i < 7; ++i) frame(false); // 1.75 s after the last hit: still slowed
    ASSERT_TRUE(stage.world.Has<SpeedChanger>(enemy));
    // The eighth frame after the last hit completes 8 × 0.25 = 2 s and the component is removed.
    frame(false);
    EXPECT_FALSE(stage.world.Has<SpeedChanger>(enemy)) << "2 s after the last hit";
    // The level is changed while the systems are running, so it has to be read at each hit and not
    // just at initialisation.
    stage.upgrades->FrostLevel = 0;
    frame(true);
    EXPECT_FALSE(stage.world.Has<SpeedChanger>(enemy)) << "level 0 does nothing";
}

} // namespace
