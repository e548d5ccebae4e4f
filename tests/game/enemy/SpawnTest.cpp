// Wave spawning and the enemy entity template, on the game's real enemy templates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestSupport.h"
#include "data/progress/ProgressionInfo.h"
#include "game/enemy/EnemyArmorBreak.h"
#include "game/enemy/EnemyTemplate.h"
#include "game/enemy/SpawnEnemyProcessing.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Rotation.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Slider.h"
#include "utils/Components.h"
#include "view/toolbox/Components.h"
#include "view/toolbox/RagdollComponent.h"

namespace {

using namespace EnemyTest;
using Modules::PlayerLevel::ProgressionInfo;
using Modules::RP::Data::EnemyTypes;
using Modules::RP::Data::SpawnConfig;
using Modules::RP::Data::SpawnWave;
using Modules::RP::Enemy::Systems::GetPointInsideCollider;
using Modules::RP::Enemy::Systems::SpawnEnemyProcessing;
using Modules::RP::Tutorial::Components::TutorialTag;
using Modules::Utils::WaitTimer;

// Drives SpawnEnemyProcessing over spawn areas built in code, and checks the enemies that
// templates produce. The helper here makes one wave from a count, a pause and a template suffix;
// SpawnWorld puts waves into an area's own config, and tests then step frames and count Enemy
// components. Later enemies of a wave come through delayed calls of the tween manager, so time has
// to run before they appear. The level is a global that decides whether additional waves count, so
// it is put back around each world.
SpawnWave Wave(int count, float wait, const char* type = "simple") {
    SpawnWave wave;
    wave.SpawnCount = count;
    wave.NextWaveWaitTime = wait;
    wave.EnemyTemplateRef.Address.Address = std::string("templates/enemies/enemy_") + type;
    return wave;
}

struct SpawnWorld : EnemyWorld {
    SpawnWorld() {
        // CurrentLevel is global and outlives the world. Since this sets it to 0, a test that
        // wants another level has to set it after constructing the world.
        ProgressionInfo::CurrentLevel = 0;
        game.Add<SpawnEnemyProcessing>();
        Init();
    }
    ~SpawnWorld() { ProgressionInfo::CurrentLevel = 0; }

    // A spawn area whose box is 4 × 1 × 2 at `position`.
    int Area(std::vector<SpawnWave> waves, std::vector<SpawnWave> additional = {},
             glm::vec3 position = {0.0f, 0.0f, -20.0f}) {
        const int entity = Bound("Spawn", position);
        auto& collider =
            world.Get<Modules::ViewHub::SceneView>(entity).SceneObject->AddComponent<Engine::BoxCollider>();
        collider.Size = {4.0f, 1.0f, 2.0f};
        auto& box = world.Add<SpawnBox>(entity);
        // Each area gets its own config, because the number of waves handed out is kept there; a
        // shared one would let one area use up another's waves.
        box.Config = std::make_shared<SpawnConfig>();
        box.Config->Waves = std::move(waves);
        box.Config->AdditionalWaves = std::move(additional);
        box.Box = collider;
        return entity;
    }

    // Constructed after the base class, whose manager it takes, and before the constructor body,
    // so the templates are there by the time systems are initialised.
    GameContent content{manager};
};

struct Spawning : ::testing::Test, SpawnWorld {};

TEST_F(Spawning, WaveWaitsForItsPauseOrItsLastEnemy) {
    struct Case {
        int count;
        float wait;
        float expected;
    };
    // The timer gets the longer of the pause and count × 0.1 s: 5 enemies give 0.5 against a pause
    // of 0.2, but a pause of 3 wins over 0.5. With no enemies the pause alone counts, and a pause
    // of 0 still leaves a timer on the area.
    for (const Case c :
         {Case{5, 0.2f, 0.5f}, Case{5, 3.0f, 3.0f}, Case{0, 0.2f, 0.2f}, Case{0, 0.0f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.count) + " enemies, wait " + std::to_string(c.wait));
        SpawnWorld s;
        s.EnterGamePlay();
        // The second wave keeps the first from being the last; a last wave gets SpawnedTag and no
        // timer.
        const int area = s.Area({Wave(c.count, c.wait), Wave(1, 0.0f)});
        s.Frame();
        ASSERT_TRUE(s.world.Has<WaitTimer>(area));
        EXPECT_FLOAT_EQ(s.world.Get<WaitTimer>(area).RemainingTime, c.expected);
        EXPECT_FALSE(s.world.Has<SpawnedTag>(area));
        EXPECT_EQ(s.Count<Enemy>(), c.count > 0 ? 1 : 0); // the first enemy comes at once
        // The first of five comes at once and the others 0.1 s apart, so the fifth is out by about
        // 0.4 s. Nothing in this world removes an expired timer, so even the zero pause still
        // holds the second wave back.
        s.RunFor(0.45f);
        EXPECT_EQ(s.Count<Enemy>(), c.count);
        EXPECT_EQ(s.world.Get<SpawnBox>(area).Config->HandedOutWaves(), 1); // still waiting
    }
}

// A wave made with more enemies than content may hold (content refuses it) schedules no more than
// a wave may bring, instead of queuing two billion spawns.
TEST_F(Spawning, AWaveNeverSchedulesMoreThanAWaveMayHold) {
    EnterGamePlay();
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    ASSERT_NE(tweens, nullptr);
    // Only the growth is compared, so calls that were already pending do not disturb the result.
    const int before = tweens->GetDelayedCallCount();
    const int area = Area({Wave(2000000000, 1.0f), Wave(1, 0.0f)});
    Frame();
    EXPECT_LE(tweens->GetDelayedCallCount() - before, SpawnWave::MaxSpawnCount);
    EXPECT_GE(tweens->GetDelayedCallCount() - before, SpawnWave::MaxSpawnCount - 1); // the first came at once
    ASSERT_TRUE(world.Has<WaitTimer>(area));
    // The timer has to use the capped count too. Worked out from the raw count it would be
    // 2,000,000,000 × 0.1 s, and the next wave would in effect never come.
    EXPECT_FLOAT_EQ(world.Get<WaitTimer>(area).RemainingTime, SpawnWave::MaxSpawnCount * 0.1f);
}

TEST_F(Spawning, NextWaveStartsOnceTheTimerIsGoneAndTheLastWaveFinishesTheArea) {
    EnterGamePlay();
    const int area = Area({Wave(2, 1.0f), Wave(3, 0.0f)});
    Frame();
    RunFor(0.5f);
    EXPECT_EQ(Count<Enemy>(), 2);
    // The next wave depends on the timer component being absent, not on the time it holds, so
    // deleting it is enough to release the wave.
    world.Del<WaitTimer>(area); // the timer system's job
    Frame();
    EXPECT_TRUE(world.Has<SpawnedTag>(area));
    EXPECT_FALSE(world.Has<WaitTimer>(area));
    RunFor(0.5f);
    // 2 from the first wave and 3 from the second. The area was tagged as spawned in the frame
    // that handed out its last wave, while two of these enemies were still to come.
    EXPECT_EQ(Count<Enemy>(), 5);
    RunFor(0.5f);
    EXPECT_EQ(Count<Enemy>(), 5); // a finished area starts nothing more
}

TEST_F(Spawning, PendingEnemiesOfALevelBeingReplacedNeverAppear) {
    // Marked for cleaning (the next level was requested) while its wave is still coming: the rest of
    // the wave is dropped; a level that is gone altogether spawns nothing either.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "level gone" : "level marked for cleaning");
        SpawnWorld s;
        s.EnterGamePlay();
        const int area = s.Area({Wave(5, 3.0f), Wave(1, 0.0f)});
        s.Frame();
        EXPECT_EQ(s.Count<Enemy>(), 1); // the first enemy comes at once
        // Two different situations for the delayed calls: here the area's id is dead when they
        // come due, while the tag below leaves the entity alive and only marks it. Both must stop
        // the remaining four spawns.
        if (destroyed) s.world.DelEntity(area);
        else s.world.Add<Modules::LevelSpawner::CleanEntityTag>(area);
        // Longer than the 0.4 s or so the rest of the wave would need, so the calls have come due
        // by now.
        s.RunFor(0.6f);
        EXPECT_EQ(s.Count<Enemy>(), 1);
        s.tweens.CompleteAll(); // what the next level's spawn does to pending calls
        EXPECT_EQ(s.Count<Enemy>(), 1);
    }
}

TEST_F(Spawning, SingleWaveFinishesAtOnce) {
    EnterGamePlay();
    // The pause of 5 s has no effect, since there is no later wave to hold back.
    const int area = Area({Wave(1, 5.0f)});
    Frame();
    EXPECT_TRUE(world.Has<SpawnedTag>(area));
    EXPECT_FALSE(world.Has<WaitTimer>(area));
}

TEST_F(Spawning, AdditionalWavesFollowFromTheThirdWorldOn) {
    struct Case {
        int level;
        bool waits; // a second (additional) wave is due
    };
    // Worlds: levels 0-4 are world 1, 5-14 world 2, 15-24 world 3.
    for (const Case c : {Case{0, false}, Case{14, false}, Case{15, true}, Case{30, true}}) {
        SCOPED_TRACE(c.level);
        SpawnWorld s;
        // Has to follow the construction of s, which sets the level to 0, and come before the
        // first frame, which decides whether this wave is the last.
        ProgressionInfo::CurrentLevel = c.level;
        s.EnterGamePlay();
        const int area = s.Area({Wave(1, 2.0f)}, {Wave(1, 0.0f)});
        s.Frame();
        // If the additional wave counts, the first wave has a successor and gets a timer; if not,
        // it is the last and the area is tagged at once. Exactly one of the two holds in each
        // case.
        EXPECT_EQ(s.world.Has<WaitTimer>(area), c.waits);
        EXPECT_EQ(s.world.Has<SpawnedTag>(area), !c.waits);
    }
}

TEST_F(Spawning, NoWaveOutsideGameplayOrWhileATutorialEnemyLives) {
    const int area = Area({Wave(1, 1.0f), Wave(1, 1.0f)});
    Frame();
    // The game play state has not been entered yet, so the area keeps its waves for later and does
    // not lose them.
    EXPECT_EQ(world.Get<SpawnBox>(area).Config->HandedOutWaves(), 0);

    EnterGamePlay();
    const int tutorial = MakeEnemy({0.0f, 0.0f, 0.0f});
    world.Add<TutorialTag>(tutorial);
    world.Add<TutorialTag>(world.NewEntity()); // a tutorial object that is no enemy does not block
    Frame();
    EXPECT_EQ(world.Get<SpawnBox>(area).Config->HandedOutWaves(), 0);

    // Only Enemy is removed and TutorialTag stays on the entity: the block needs both on the same
    // entity, so losing either one lifts it.
    world.Del<Enemy>(tutorial); // killed
    Frame();
    EXPECT_EQ(world.Get<SpawnBox>(area).Config->HandedOutWaves(), 1);
}

TEST_F(Spawning, SpawnedEnemiesStandInsideTheBoxFacingTheWall) {
    EnterGamePlay();
    // Away from the origin on x and z, so a spawn point that left out the area's position would
    // fall outside the limits below: x from 1 to 5, y from -0.5 to 0.5, z from -21 to -19.
    Area({Wave(8, 0.0f)}, {}, {3.0f, 0.0f, -20.0f});
    Frame();
    // Eight enemies 0.1 s apart are all out after about 0.7 s.
    RunFor(1.0f);
    ASSERT_EQ(Count<Enemy>(), 8);
    for (int entity : world.Filter<Ecs::Inc<Enemy>>()) {
        const glm::vec3 p = Position(entity);
        EXPECT_LE(std::abs(p.x - 3.0f), 2.0f);
        EXPECT_LE(std::abs(p.y), 0.5f);
        EXPECT_LE(std::abs(p.z + 20.0f), 1.0f);
        const glm::vec3 forward = world.Get<Modules::ViewHub::SceneView>(entity).Transform->Forward();
        // Forward has unit length, so a z of 1 leaves nothing for x and y: the enemy looks
        // straight along +z.
        EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
    }
}

TEST(PointInsideCollider, CoversTheWholeSizeAroundTheObjectOriginIgnoringTheCentre) {
    Engine::SceneManager manager;
    manager.CreateScene("Main", 1);
    // A fixed seed gives the same 400 points on each run, so the coverage check at the end cannot
    // fail by chance now and then.
    Engine::Random::InitState(3);
    Engine::SceneObject& object = manager.CreateObject("Box");
    object.GetTransform().SetPosition({5.0f, 1.0f, -3.0f});
    // Turned and scaled so that a point picked along the world axes, or without the scale, would
    // land outside the box once it is taken back into local space.
    object.GetTransform().SetRotation(Engine::Euler({0.0f, 90.0f, 0.0f}));
    object.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.Size = {2.0f, 4.0f, 6.0f};
    // Far outside the size on purpose: if the centre were added, local coordinates would be near
    // 100 and break limits of 1, 2 and 3.
    box.Center = {100.0f, 100.0f, 100.0f};
    glm::vec3 extreme(0.0f);
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 local = object.GetTransform().InverseTransformPoint(GetPointInsideCollider(box));
        for (int axis = 0; axis < 3; ++axis) {
            // Local coordinates reach half the size on either side; the small margin absorbs
            // rounding from the trip to world space and back.
            EXPECT_LE(std::abs(local[axis]), box.Size[axis] / 2.0f + 1e-4f);
            extreme[axis] = std::max(extreme[axis], std::abs(local[axis]));
        }
    }
    // At least one point per axis must pass 90 % of the half size, for example 0.9 of 1 on x. This
    // catches a picker that stays too close to the middle, which the upper limit alone would let
    // through.
    for (int axis = 0; axis < 3; ++axis) EXPECT_GT(extreme[axis], 0.45f * box.Size[axis]);
}

struct Templates : ::testing::Test {
    Templates() { manager.CreateScene("Main", 1); }
    // Has to be declared before content, which is constructed from it. No systems run in this
    // fixture: the tests call the template functions directly.
    Engine::SceneManager manager;
    GameContent content{manager};
    Ecs::World world;
};

TEST_F(Templates, EveryEnemyTemplateSpawnsItsKind) {
    using Modules::RP::Enemy::SceneComponents::EnemyArmorBreak;
    struct Case {
        const char* name;
        EnemyTypes type;
        bool simple, carrier, armour;
    };
    // The three flags are independent of the type: armoured enemies are simple ones with an armour
    // component on top, the ladder carrier is not simple, and the tutorial enemy has none of the
    // three.
    const std::vector<Case> cases = {
        {"simple", EnemyTypes::Simple, true, false, false},
        {"ladder", EnemyTypes::Ladder, false, true, false},
        {"armor1", EnemyTypes::Armor1, true, false, true},
        {"armor2", EnemyTypes::Armor2, true, false, true},
        {"armor3", EnemyTypes::Armor3, true, false, true},
        {"runner", EnemyTypes::Runner, true, false, false},
        {"tutorial", EnemyTypes::Tutorial, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = std::string("templates/enemies/enemy_") + c.name;
        const Engine::TemplateRef source = Modules::RP::Enemy::LoadEnemyTemplate(address);
        ASSERT_TRUE(source);
        // The type is read from the template before anything is spawned, and must agree with the
        // type in the spawned enemy's config checked below.
        EXPECT_EQ(Modules::RP::Enemy::DeclaredEnemyType(*source.Get()), c.type);
        ASSERT_TRUE(Modules::RP::Enemy::Systems::SpawnEnemy(world, address, {1.0f, 0.0f, -5.0f}));
        // Enemies of earlier cases are still in this world, marked with DestroyTag; without the
        // exclusion First could return one of them.
        const int entity = world.Filter<Ecs::Inc<Enemy>, Ecs::Exc<Modules::Utils::DestroyTag>>().First();
        ASSERT_GE(entity, 0);
        const Enemy& enemy = world.Get<Enemy>(entity);
        ASSERT_NE(enemy.Config, nullptr);
        EXPECT_EQ(enemy.Config->Type, c.type);
        EXPECT_FLOAT_EQ(enemy.CurrentHP, enemy.Config->HP);
        ASSERT_TRUE(enemy.HPBar);
        // The bar's range is the enemy's own HP, so value and maximum are equal at full health. It
        // starts hidden.
        EXPECT_FLOAT_EQ(enemy.HPBar->GetMaxValue(), enemy.Config->HP);
        EXPECT_FLOAT_EQ(enemy.HPBar->GetValue(), enemy.Config->HP);
        EXPECT_FALSE(enemy.HPBar->GetSceneObject().ActiveSelf());
        EXPECT_TRUE(enemy.Animations);
        EXPECT_TRUE(world.Has<Modules::LevelSpawner::LevelEntityTag>(entity));
        EXPECT_EQ(world.Has<SimpleEnemy>(entity), c.simple);
        EXPECT_EQ(world.Has<EnemyWithLadder>(entity), c.carrier);
        // Guarded because Get adds a missing component, so an unguarded call would turn other
        // kinds into carriers.
        if (c.carrier) {
            EXPECT_TRUE(world.Get<EnemyWithLadder>(entity).Ladder);
        }
        EXPECT_TRUE(world.Get<Modules::Toolbox::NavMeshAgentRef>(entity).Ref);
        EXPECT_TRUE(world.Get<Modules::Toolbox::RagdollRef>(entity).Ref);
        Engine::SceneObject* object = world.Get<Modules::ViewHub::SceneView>(entity).SceneObject.Get();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetComponent<EnemyArmorBreak>() != nullptr, c.armour);
        EXPECT_EQ(object->GetTransform().GetPosition(), glm::vec3(1.0f, 0.0f, -5.0f));
        world.Add<Modules::Utils::DestroyTag>(entity); // out of the way of the next case
    }
}

TEST_F(Templates, WaveTypesResolveFromTheirTemplates) {
    SpawnConfig config;
    config.Waves = {Wave(3, 0.0f, "ladder"), Wave(2, 0.0f, "armor2")};
    config.AdditionalWaves = {Wave(4, 0.0f, "ladder")};
    // Wave() sets only the address, so the types have to be resolved from the templates.
    // Afterwards the count is 3 without the additional waves and 3 + 4 = 7 with them; the two
    // armor2 enemies are in neither.
    Modules::RP::Enemy::ResolveDeclaredTypes(config);
    EXPECT_EQ(config.Waves[1].EnemyTemplateRef.DeclaredType, EnemyTypes::Armor2);
    EXPECT_EQ(config.GetNumberOfLadderEnemies(false), 3);
    EXPECT_EQ(config.GetNumberOfLadderEnemies(true), 7);
}

TEST_F(Templates, UnknownTemplateSpawnsNothing) {
    EXPECT_FALSE(Modules::RP::Enemy::Systems::SpawnEnemy(world, "templates/enemies/nobody", glm::vec3(0.0f)));
    // A failed spawn must also leave no half-built enemy behind, since other systems would pick it
    // up by its component.
    EXPECT_EQ(world.GetPool<Enemy>().Count(), 0);
}

} // namespace
