// Target choice, ground movement and the end of a slow-down.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestSupport.h"
#include "game/enemy/EnemyAnimations.h"
#include "game/enemy/EnemyMoveProcessing.h"
#include "game/enemy/EnemyTargetFinder.h"
#include "game/enemy/SpeedChangerProcessing.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace EnemyTest;
using Modules::RP::Enemy::SceneComponents::EnemyAnimations;
using Modules::RP::Enemy::Systems::EnemyMoveProcessing;
using Modules::RP::Enemy::Systems::EnemyTargetFinder;
using Modules::RP::Enemy::Systems::SpeedChangerProcessing;
using Modules::RP::InteractionObject::Components::Climbing;
using Modules::RP::InteractionObject::Components::Ladder;

// Only the target finder runs here, so enemies never move and its choice can be read straight from
// their components. The world starts outside gameplay, and each test enters it when needed.
struct Targeting : ::testing::Test, EnemyWorld {
    Targeting() {
        finder = &game.Add<EnemyTargetFinder>();
        Init();
    }
    int Simple(glm::vec3 position = {0.0f, 0.0f, -20.0f}) {
        const int entity = MakeEnemy(position);
        world.Add<SimpleEnemy>(entity);
        return entity;
    }
    int StandingLadder(float x) {
        const int entity = Bound("Ladder", {x, 0.0f, -1.0f});
        world.Add<Ladder>(entity);
        return entity;
    }
    EnemyTargetFinder* finder = nullptr;
};

// A place fraction p maps to x = -10 + 20p, so 0.25 would give -5. Each new enemy takes the
// current fraction and moves it on by 0.1 to 0.2. At least 0.1 per step means that 30 enemies pass
// the right end more than once.
TEST_F(Targeting, WallPointsSpreadFromLeftToRightAndStartAgainNearTheLeft) {
    EnterGamePlay();
    std::vector<float> fractions;
    for (int i = 0; i < 30; ++i) {
        // Read before the frame, because the finder advances the fraction as soon as it has used
        // it for the new enemy.
        const float before = finder->GetPlaceIndex();
        const int enemy = Simple();
        Frame();
        ASSERT_TRUE(world.Has<MoveForward>(enemy));
        const glm::vec3 target = world.Get<MoveForward>(enemy).Target;
        EXPECT_FLOAT_EQ(target.x, -10.0f + 20.0f * before);
        EXPECT_FLOAT_EQ(target.z, 10.0f);
        const float after = finder->GetPlaceIndex();
        // A smaller fraction means a new lap. As a step is at most 0.2, that can happen only from
        // 0.8 upwards, which is what the second check says: before + 0.1 >= 0.9. The small
        // tolerances absorb float rounding.
        if (after < before) {
            EXPECT_LT(after, 0.1f + 1e-6f); // wrapped: started again near the left end
            EXPECT_GE(before + 0.1f, 1.0f - 0.1f);
        } else {
            EXPECT_GE(after - before, 0.1f - 1e-6f);
            EXPECT_LE(after - before, 0.2f + 1e-6f);
            EXPECT_LT(after, 1.0f);
        }
        fractions.push_back(before);
    }
    EXPECT_FLOAT_EQ(fractions.front(), 0.0f); // the first point is the left end
    // An enemy that already has a point keeps it.
    const int enemy = Simple();
    Frame();
    const glm::vec3 kept = world.Get<MoveForward>(enemy).Target;
    Frame();
    EXPECT_EQ(world.Get<MoveForward>(enemy).Target, kept);
}

// While one carrier exists, even ladders already standing are ignored and the enemy gets a wall
// point. Once the carrier is gone, the enemy already on its way is redirected as well: it gains
// TargetedEntity and loses MoveForward, as the two exclude each other.
TEST_F(Targeting, LaddersAreChosenOnlyOnceNoCarrierIsLeft) {
    EnterGamePlay();
    const int ladderA = StandingLadder(-3.0f);
    const int ladderB = StandingLadder(4.0f);
    const int carrier = MakeEnemy({0.0f, 0.0f, -20.0f});
    world.Add<EnemyWithLadder>(carrier);
    const int first = Simple();
    Frame();
    EXPECT_TRUE(world.Has<MoveForward>(first));
    EXPECT_FALSE(world.Has<TargetedEntity>(first));

    world.Del<EnemyWithLadder>(carrier); // planted
    const int second = Simple();
    Frame();
    for (int enemy : {first, second}) {
        ASSERT_TRUE(world.Has<TargetedEntity>(enemy));
        EXPECT_FALSE(world.Has<MoveForward>(enemy));
        int ladder = -1;
        ASSERT_TRUE(world.Get<TargetedEntity>(enemy).TargetEntity.Unpack(world, ladder));
        EXPECT_TRUE(ladder == ladderA || ladder == ladderB);
        // Which ladder is picked is left open, but the transform and the packed entity must belong
        // to the same one.
        EXPECT_EQ(world.Get<TargetedEntity>(enemy).Target.Get(),
                  world.Get<Modules::ViewHub::SceneView>(ladder).Transform.Get());
    }
}

// The same enemy is used for both halves: ignored before gameplay begins, then given a wall point
// on the first gameplay frame, as there is no ladder to choose.
TEST_F(Targeting, WithoutLaddersOrOutsideGameplayNoLadderIsChosen) {
    const int idle = Simple();
    Frame();
    EXPECT_FALSE(world.Has<MoveForward>(idle)); // not in gameplay
    EnterGamePlay();
    Frame();
    EXPECT_TRUE(world.Has<MoveForward>(idle));
    EXPECT_FALSE(world.Has<TargetedEntity>(idle));
}

// Gameplay is entered at once because enemies do not move outside it. Tests of the other case have
// to delete the state again.
struct MoveWorld : EnemyWorld {
    MoveWorld() {
        game.Add<EnemyMoveProcessing>();
        game.Add<SpeedChangerProcessing>();
        Init();
        EnterGamePlay();
    }
};

struct Moving : ::testing::Test, MoveWorld {};

// Speed 2 for 0.5 s covers 1 unit, from -10 to -9, and the factor 0.5 halves that to -9.5. The
// slow-down lasts 100 s here, so it cannot run out during the frame.
TEST_F(Moving, TowardsTargetEntityAtSpeedTimesFrostFactorFacingTheStep) {
    struct Case {
        bool frozen;
        float expectedZ; // after 0.5 s at speed 2 (× 0.5 when frozen), from z = -10 towards z = 0
    };
    for (const Case c : {Case{false, -9.0f}, Case{true, -9.5f}}) {
        SCOPED_TRACE(c.frozen);
        MoveWorld m;
        const int target = m.Bound("Target", {0.0f, 0.0f, 0.0f});
        const int enemy = m.MakeEnemy({0.0f, 0.0f, -10.0f});
        auto& targeted = m.world.Add<TargetedEntity>(enemy);
        targeted.TargetEntity = m.world.PackEntity(target);
        targeted.Target = m.world.Get<Modules::ViewHub::SceneView>(target).Transform;
        if (c.frozen) m.world.Add<SpeedChanger>(enemy) = {0.5f, 100.0f};
        m.Frame(0.5f);
        EXPECT_NEAR(m.Position(enemy).z, c.expectedZ, 1e-5f);
        EXPECT_NEAR(m.world.Get<Modules::ViewHub::SceneView>(enemy).Transform->Forward().z, 1.0f, 1e-5f);
    }
}

// A 2 s frame allows a step of 4 units towards a target 1 unit away, so the step must be cut to
// land exactly on it. After the target entity is deleted, its packed reference no longer unpacks,
// and the enemy drops the target and stays put.
TEST_F(Moving, ReachesTargetExactlyAndDropsADeadTarget) {
    const int target = Bound("Target", {1.0f, 0.0f, 0.0f});
    const int enemy = MakeEnemy({0.0f, 0.0f, 0.0f});
    auto& targeted = world.Add<TargetedEntity>(enemy);
    targeted.TargetEntity = world.PackEntity(target);
    targeted.Target = world.Get<Modules::ViewHub::SceneView>(target).Transform;
    Frame(2.0f);
    EXPECT_EQ(Position(enemy), glm::vec3(1.0f, 0.0f, 0.0f));
    world.DelEntity(target);
    Frame(1.0f);
    EXPECT_FALSE(world.Has<TargetedEntity>(enemy));
    EXPECT_EQ(Position(enemy), glm::vec3(1.0f, 0.0f, 0.0f));
}

// The enemy steps 2 * 0.1 = 0.2 to the right but keeps looking along +z, so a wall point runner
// does not turn to face such a step.
TEST_F(Moving, WallPointRunnersKeepTheirRotationOnShortSteps) {
    const int enemy = MakeEnemy({0.0f, 0.0f, -10.0f});
    world.Add<MoveForward>(enemy).Target = {10.0f, 0.0f, -10.0f}; // to the right
    Frame(0.1f);
    EXPECT_NEAR(Position(enemy).x, 0.2f, 1e-5f);
    EXPECT_NEAR(world.Get<Modules::ViewHub::SceneView>(enemy).Transform->Forward().z, 1.0f, 1e-5f);
}

// Each enemy has a target and a full second, enough for 2 units, so standing still can only come
// from Climbing in the first half and from the missing gameplay state in the second.
TEST_F(Moving, ClimbersAndEnemiesOutsideGameplayStandStill) {
    const int climber = MakeEnemy({0.0f, 0.0f, -10.0f});
    world.Add<MoveForward>(climber).Target = {0.0f, 0.0f, 10.0f};
    world.Add<Climbing>(climber);
    Frame(1.0f);
    EXPECT_EQ(Position(climber), glm::vec3(0.0f, 0.0f, -10.0f));

    MoveWorld idle;
    idle.world.GetPool<Modules::EventGroup::GamePlayState>().DelAll();
    const int runner = idle.MakeEnemy({0.0f, 0.0f, -10.0f});
    idle.world.Add<MoveForward>(runner).Target = {0.0f, 0.0f, 10.0f};
    idle.Frame(1.0f);
    EXPECT_EQ(idle.Position(runner), glm::vec3(0.0f, 0.0f, -10.0f));
}

// The state is removed first to show that the slow-down runs out without it. Of its 1 s, 0.4 s is
// left after the first frame, and the second uses up exactly that, so reaching zero already ends
// it.
TEST_F(Moving, FrostEndsAfterItsTimeInAnyStateRestoringTempoAndMaterial) {
    world.GetPool<Modules::EventGroup::GamePlayState>().DelAll();
    const int enemy = MakeEnemy({0.0f, 0.0f, 0.0f});
    Engine::SceneObject& object = *world.Get<Modules::ViewHub::SceneView>(enemy).SceneObject;
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    auto& animations = object.AddComponent<EnemyAnimations>();
    animations._renderer = renderer;
    animations._normalMat = std::make_shared<Engine::Material>(glm::vec4(1.0f));
    animations._frozenMat = std::make_shared<Engine::Material>(glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // Nothing in this world applies frost, so it is switched on by hand, after the renderer and
    // both materials are set. The checks compare the material pointers themselves, not colours.
    animations.OnFrost();
    world.Get<Enemy>(enemy).Animations = animations;
    world.Add<SpeedChanger>(enemy) = {0.5f, 1.0f};
    Frame(0.6f);
    EXPECT_TRUE(world.Has<SpeedChanger>(enemy));
    EXPECT_EQ(renderer.Material, animations._frozenMat);
    Frame(0.4f);
    EXPECT_FALSE(world.Has<SpeedChanger>(enemy));
    EXPECT_EQ(renderer.Material, animations._normalMat);
}

} // namespace
