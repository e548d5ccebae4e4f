// Ladder carriers, planting, and climbs up ladders and the wall.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "EnemyTestSupport.h"
#include "game/enemy/ClimbOnWallTrigger.h"
#include "game/enemy/EnemyClimbProcessing.h"
#include "game/enemy/LadderEnemyMoveProcessing.h"
#include "game/enemy/WallClimbStartProcessing.h"
#include "game/level/LadderTemplate.h"
#include "game/level/Level.h"
#include "game/level/Wall.h"
#include "game/player/Components.h"
#include "platform/camera/BezierPath.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "utils/Components.h"
#include "view/toolbox/Components.h"

namespace {

using namespace EnemyTest;
using Modules::RP::Data::EnemyTypes;
using Modules::RP::Data::SpawnWave;
using Modules::RP::InteractionObject::LadderTemplate;
using Modules::RP::InteractionObject::Components::Climbing;
using Modules::RP::InteractionObject::Components::Ladder;
using Modules::RP::InteractionObject::Components::WallTouchedSignal;
using Modules::RP::Level::Wall;
using Modules::RP::Player::Components::Player;

// Tests the ladder and wall-climb systems on a small hand-built level, stepping the game frame by
// frame. For ladders, the level-spawned signal makes the move system work out the places, then in
// gameplay carriers claim them, walk there and plant, which turns the carried object into a ladder
// entity. For climbs, a test adds Climbing itself or a wall touch that leads to it; a zero-length
// frame starts the climb and later frames advance it. Helpers build the level, carriers and
// climbers, and must run before the frame that is to see them.
struct ClimbWorld : EnemyWorld {
    // The systems are added before Init(). The pointer to the move system is kept so that tests
    // can read the places still free.
    ClimbWorld() {
        game.Add<Modules::RP::Enemy::Systems::WallClimbStartProcessing>();
        ladders = &game.Add<Modules::RP::Enemy::Systems::LadderEnemyMoveProcessing>();
        game.Add<Modules::RP::Enemy::Systems::EnemyClimbProcessing>();
        Init();
    }
    // The level entity with `carriers` ladder enemies in its waves and one wall per wall level: wall n
    // has its ladder places along x = -6 .. 6 at z = 2n and its top at height 4 + n.
    int MakeLevel(int carriers, int walls = 2) {
        const int entity = Bound("Level", glm::vec3(0.0f));
        auto& box = world.Add<SpawnBox>(entity);
        box.Config = std::make_shared<Modules::RP::Data::SpawnConfig>();
        SpawnWave ladderWave;
        ladderWave.SpawnCount = carriers;
        ladderWave.EnemyTemplateRef.DeclaredType = EnemyTypes::Ladder;
        // These five enemies are of another type and must not add places: with no carriers there
        // is still exactly one place, not six.
        SpawnWave simpleWave;
        simpleWave.SpawnCount = 5;
        simpleWave.EnemyTemplateRef.DeclaredType = EnemyTypes::Simple;
        box.Config->Waves = {ladderWave, simpleWave};
        auto& level = world.Add<Modules::RP::Level::Components::Level>(entity);
        // With the default two walls, wall 1 stands at z 2 with its top at (0, 5, 2.5), and wall 2
        // at z 4 with its top at (0, 6, 4.5). The tests below expect these numbers, so a change
        // here changes their results.
        for (int n = 1; n <= walls; ++n) {
            Engine::SceneObject& object = manager.CreateObject("Wall");
            object.GetTransform().SetPosition({0.0f, 0.0f, 2.0f * static_cast<float>(n)});
            Engine::SceneObject& top = manager.CreateObject("Top", &object);
            top.GetTransform().SetLocalPosition({0.0f, 4.0f + static_cast<float>(n), 0.5f});
            auto& wall = object.AddComponent<Wall>();
            // These are local to the wall, so the places end up at the wall's own z.
            wall._ladderPlaces = {{-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}};
            wall._endPosition = top.GetTransform();
            level.Walls.push_back(wall);
        }
        return entity;
    }
    // A ladder carrier at `position` carrying a ladder object (with its climbing line and bar).
    int Carrier(glm::vec3 position) {
        const int entity = MakeEnemy(position);
        Engine::SceneObject& object = *world.Get<Modules::ViewHub::SceneView>(entity).SceneObject;
        Engine::SceneObject& carried = manager.CreateObject("Ladder", &object);
        carried.GetTransform().SetLocalPosition({0.5f, 1.0f, 0.0f});
        Engine::SceneObject& top = manager.CreateObject("Top", &carried);
        // The climbing line runs six units along the ladder's local z, so it lies flat while
        // carried. It rises only when planting tilts the ladder, which is what the planting test
        // measures at the top.
        top.GetTransform().SetLocalPosition({0.0f, 0.0f, 6.0f});
        Engine::SceneObject& bar = manager.CreateObject("Bar", &carried);
        // The bar starts hidden so that a test can see when planting shows it.
        bar.SetActive(false);
        auto& ladder = carried.AddComponent<LadderTemplate>();
        // The ladder's own transform is the foot of the line, so the position where it is planted
        // is also where a climb begins.
        ladder._begin = carried.GetTransform();
        ladder._end = top.GetTransform();
        ladder._progressBar = bar;
        // One bar height per wall level, starting at level 1: level 2 reads the second entry, 4.
        ladder._yOnWallLevel = {3.0f, 4.0f};
        world.Add<EnemyWithLadder>(entity).Ladder = ladder;
        return entity;
    }
    // An enemy with a navigation agent, ready to climb.
    int Climber(glm::vec3 position) {
        const int entity = MakeEnemy(position);
        auto& agent =
            world.Get<Modules::ViewHub::SceneView>(entity).SceneObject->AddComponent<Engine::NavMeshAgent>();
        // The agent is also referenced from a component on the entity, which lets a system reach
        // it without searching the scene object.
        world.Add<Modules::Toolbox::NavMeshAgentRef>(entity).Ref = agent;
        return entity;
    }
    // For enemies made by Climber(); the component is dereferenced without a null check.
    Engine::NavMeshAgent& Agent(int entity) {
        return *world.Get<Modules::ViewHub::SceneView>(entity)
                    .SceneObject->GetComponent<Engine::NavMeshAgent>();
    }
    // The signal sits on a new entity of its own, not on the level, so it can be raised whether or
    // not MakeLevel() has run.
    void LevelSpawned() { world.Add<Modules::LevelSpawner::LevelSpawnedSignal>(world.NewEntity()); }

    Modules::RP::Enemy::Systems::LadderEnemyMoveProcessing* ladders = nullptr;
};

// ClimbWorld is kept apart from the test class so that a test can also create further worlds as
// plain local objects, as the first one does.
struct Climb : ::testing::Test, ClimbWorld {};

TEST_F(Climb, LadderPlacesAreOneMoreThanCarriersAlongTheWallInUse) {
    struct Case {
        int carriers;
        int wallLevel;
        float z; // of the wall in use
    };
    const std::vector<Case> cases = {
        {3, 1, 2.0f}, {0, 1, 2.0f}, {1, 2, 4.0f}, {1, 0, 2.0f}, // level 0 reads the first wall
        {1, 9, 4.0f},                                           // past the variants: the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carriers << " carriers, wall level " << c.wallLevel);
        // Places are worked out once per spawned level, so each case builds its own world instead
        // of using the fixture's.
        ClimbWorld w;
        w.upgrades->WallLevel = c.wallLevel;
        w.MakeLevel(c.carriers);
        w.Frame(); // no spawned level yet: nothing
        EXPECT_TRUE(w.ladders->GetLadderPositions().empty());
        w.LevelSpawned();
        w.Frame(); // outside gameplay too
        const auto& places = w.ladders->GetLadderPositions();
        ASSERT_EQ(places.size(), static_cast<std::size_t>(c.carriers + 1));
        // Path times 0, 1/n, 2/n, ... of the wall's place path, closed into a loop.
        const Engine::BezierPath path({{-6.0f, 0.0f, c.z}, {6.0f, 0.0f, c.z}}, true);
        // The path is a loop, where time 1 is the start again. Dividing by the number of places
        // stops short of that: three carriers give four places at times 0, 0.25, 0.5 and 0.75,
        // with none doubled.
        for (std::size_t i = 0; i < places.size(); ++i) {
            const glm::vec3 expected =
                path.GetPoint(static_cast<float>(i) / static_cast<float>(places.size()));
            EXPECT_NEAR(glm::distance(places[i], expected), 0.0f, 1e-4f) << i;
        }
        EXPECT_EQ(places.front(), glm::vec3(-6.0f, 0.0f, c.z)); // the path's start
    }
}

TEST_F(Climb, EachCarrierTakesAFreePlaceAndASurplusCarrierIsRemoved) {
    // Two expected carriers give three places, and four carriers are then made, so one must go
    // without.
    MakeLevel(2);
    LevelSpawned();
    Frame();
    EnterGamePlay();
    const std::vector<int> carriers = {Carrier({-2.0f, 0.0f, -30.0f}), Carrier({0.0f, 0.0f, -30.0f}),
                                       Carrier({2.0f, 0.0f, -30.0f}), Carrier({4.0f, 0.0f, -30.0f})};
    Frame();
    std::set<float> taken;
    int removed = 0;
    // Which carrier is the surplus one is left open; the test requires that it is due for removal
    // at once and was given no target.
    for (int carrier : carriers) {
        if (world.Has<Modules::Utils::DestroyTag>(carrier)) {
            ++removed;
            EXPECT_FLOAT_EQ(world.Get<Modules::Utils::DestroyTag>(carrier).DestroyTime, 0.0f);
            EXPECT_FALSE(world.Has<TargetedPosition>(carrier));
            continue;
        }
        ASSERT_TRUE(world.Has<TargetedPosition>(carrier));
        taken.insert(world.Get<TargetedPosition>(carrier).Position.x);
    }
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(taken.size(), 3u); // -6, 0 and 6: every place once
    // A claimed place leaves the list, so three claims empty it. That is how the fourth carrier
    // finds nothing.
    EXPECT_TRUE(ladders->GetLadderPositions().empty());
}

TEST_F(Climb, CarrierPlantsWithinOneUnitOfTheSpotInFrontOfItsPlace) {
    upgrades->WallLevel = 2;
    MakeLevel(0);
    LevelSpawned();
    Frame();
    EnterGamePlay();
    enemyConfig.Speed = 30.0f;                         // half a unit per frame
    const int carrier = Carrier({-6.0f, 0.0f, -4.0f}); // place (-6, 0, 4), goal (-6, 0, 3)
    // Taken now because planting removes the component that leads to the ladder; the checks below
    // need it to show that the same object was planted and not a copy.
    Engine::SceneObject* ladderObject = &world.Get<EnemyWithLadder>(carrier).Ladder->GetSceneObject();
    // From z -4, eleven frames of half a unit reach 1.5. The goal is at z 3, one unit in front of
    // the place.
    for (int i = 0; i < 11; ++i) Frame(); // to z = 1.5, still 1.5 away
    EXPECT_TRUE(world.Has<EnemyWithLadder>(carrier));
    EXPECT_NEAR(Position(carrier).z, 1.5f, 1e-4f);
    Frame(); // to z = 2: 1 unit from the goal, plants
    EXPECT_FALSE(world.Has<EnemyWithLadder>(carrier));
    EXPECT_FALSE(world.Has<TargetedPosition>(carrier));
    EXPECT_TRUE(world.Has<SimpleEnemy>(carrier));
    ASSERT_EQ(Count<Ladder>(), 1);
    const int ladder = world.Filter<Ecs::Inc<Ladder>>().First();
    EXPECT_EQ(world.Get<Modules::ViewHub::SceneView>(ladder).SceneObject.Get(), ladderObject);
    EXPECT_EQ(ladderObject->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(ladderObject->GetTransform().GetPosition(), glm::vec3(-6.0f, 0.0f, 4.0f));
    Engine::SceneObject* bar = world.Get<Ladder>(ladder).ProgressBar.Get();
    ASSERT_NE(bar, nullptr);
    // The ladder swings up after it is planted. The bar stays hidden at 0.4 s and must be shown by
    // 0.5 s.
    RunFor(0.4f);
    EXPECT_FALSE(bar->ActiveSelf()); // still swinging
    RunFor(0.1f);
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_FLOAT_EQ(bar->GetTransform().GetPosition().y, 4.0f); // wall level 2
    // Leaning towards the wall: the ladder's top is above and beyond its foot.
    const glm::vec3 top = world.Get<Ladder>(ladder).End->GetPosition();
    EXPECT_GT(top.y, 4.0f);
    EXPECT_GT(top.z, 4.0f);
}

TEST_F(Climb, FrozenCarrierWalksAtTheFrozenSpeed) {
    MakeLevel(0);
    LevelSpawned();
    Frame();
    EnterGamePlay();
    const int carrier = Carrier({-6.0f, 0.0f, -20.0f});
    world.Add<SpeedChanger>(carrier) = {0.5f, 10.0f};
    // A frame of no length lets the carrier claim its place without moving, so the whole second
    // below counts as walking. It starts at the place's x and far from the wall, so the walk runs
    // straight along z and ends before any planting.
    Frame(0.0f); // takes its place
    Frame(1.0f);
    EXPECT_NEAR(Position(carrier).z, -19.0f, 1e-4f);
}

TEST_F(Climb, LadderClimbReachesMidpointAtHalfTimeAndEndsOnTheEndPoint) {
    const int archer = Bound("Archer", {0.0f, 6.0f, 3.0f});
    world.Add<Player>(archer);
    const int ladder = Bound("Ladder", {0.0f, 0.0f, 0.0f});
    world.Add<Ladder>(ladder);
    Engine::SceneObject& begin = manager.CreateObject("Begin");
    Engine::SceneObject& end = manager.CreateObject("End");
    end.GetTransform().SetPosition({0.0f, 6.0f, 2.0f});
    const int enemy = Climber({0.0f, 0.0f, -1.0f});
    auto& climb = world.Add<Climbing>(enemy);
    climb.Ladder = world.PackEntity(ladder);
    climb.BeginTransform = begin.GetTransform();
    climb.EndTransform = end.GetTransform();
    // The climb runs from this point, not from where the enemy stands. Halfway to (0, 6, 2) is (0,
    // 3, 1); starting from the enemy's own z of -1 would give z 0.5.
    climb.BeginPosition = glm::vec3(0.0f);
    climb.EndPosition = end.GetTransform().GetPosition();

    Frame(0.0f); // starts (enemyConfig.LadderClimbTime = 2)
    EXPECT_TRUE(world.Has<StartClimbingTag>(enemy));
    // The agent is off while the climb sets the position and comes back on once the climb is over.
    EXPECT_FALSE(Agent(enemy).enabled);
    Frame(1.0f);
    EXPECT_NEAR(Position(enemy).y, 3.0f, 1e-4f);
    EXPECT_NEAR(Position(enemy).z, 1.0f, 1e-4f);
    Frame(1.0f); // exactly 2 s: not more than the duration yet
    EXPECT_TRUE(world.Has<Climbing>(enemy));
    // The climb ends when its time exceeds the duration, so this small extra step is needed. The
    // enemy is then put exactly on the end point, with no overshoot.
    Frame(0.01f);
    EXPECT_FALSE(world.Has<Climbing>(enemy));
    EXPECT_FALSE(world.Has<StartClimbingTag>(enemy));
    EXPECT_TRUE(world.Has<OnWallTag>(enemy));
    EXPECT_TRUE(Agent(enemy).enabled);
    EXPECT_EQ(Position(enemy), glm::vec3(0.0f, 6.0f, 2.0f));
    // Once up, the enemy targets the player, here the archer; both the entity and the transform
    // must be filled in.
    ASSERT_TRUE(world.Has<TargetedEntity>(enemy));
    EXPECT_TRUE(world.Get<TargetedEntity>(enemy).TargetEntity.IsAlive(world));
    EXPECT_EQ(world.Get<TargetedEntity>(enemy).Target.Get(),
              world.Get<Modules::ViewHub::SceneView>(archer).Transform.Get());
}

TEST_F(Climb, WallClimbTakesTheWallLevelsTimeAndEndsOnTopAtItsOwnX) {
    // A wall climb takes 3 s times the factor, here 4.5 s. The end takes its height and z from the
    // wall's top but keeps the enemy's x of 3, so enemies do not all gather at the middle of the
    // wall.
    upgrades->WallLevel = 2; // factor 1.5, wall 2: top at y 6, z 4.5
    MakeLevel(0);
    const int enemy = Climber({3.0f, 0.0f, 3.0f});
    world.Add<WallTouchedSignal>(enemy);
    Frame(0.0f);
    ASSERT_TRUE(world.Has<Climbing>(enemy));
    EXPECT_EQ(world.Get<Climbing>(enemy).EndPosition, glm::vec3(3.0f, 6.0f, 4.5f));
    Frame(4.5f);
    EXPECT_TRUE(world.Has<Climbing>(enemy));
    Frame(0.01f);
    EXPECT_FALSE(world.Has<Climbing>(enemy));
    EXPECT_EQ(Position(enemy), glm::vec3(3.0f, 6.0f, 4.5f));
}

TEST_F(Climb, WallTouchDuringALadderClimbRestartsItAsAWallClimb) {
    MakeLevel(0); // wall level 0: the first wall, top at y 5, z 2.5
    const int ladder = Bound("Ladder", glm::vec3(0.0f));
    world.Add<Ladder>(ladder);
    const int enemy = Climber({1.0f, 0.0f, 0.0f});
    auto& climb = world.Add<Climbing>(enemy);
    climb.Ladder = world.PackEntity(ladder);
    climb.BeginPosition = {1.0f, 0.0f, 0.0f};
    // The ladder would end at y 10, well above the wall's top at 5, so the two climbs cannot be
    // mistaken for each other.
    climb.EndPosition = {1.0f, 10.0f, 0.0f};
    Frame(0.0f);
    Frame(1.0f);
    const glm::vec3 touched = Position(enemy);
    EXPECT_NEAR(touched.y, 5.0f, 1e-4f); // half of the 2 s ladder climb
    world.Add<WallTouchedSignal>(enemy);
    Frame(0.0f); // restarts from here
    EXPECT_EQ(world.Get<Climbing>(enemy).BeginPosition, touched);
    Frame(1.5f); // wall climb: 3 s × 1 (level 0)
    // The new climb runs from (1, 5, 0) to (1, 5, 2.5). Both ends are at the same height, so after
    // half of its 3 s just z has changed, to 1.25.
    EXPECT_NEAR(Position(enemy).y, 5.0f, 1e-4f);
    EXPECT_NEAR(Position(enemy).z, 1.25f, 1e-4f);
    // Together with the 1.5 s above this makes 3.01 s, just past the duration. Had the second from
    // the ladder climb been carried over, the half-time check above would have failed.
    Frame(1.51f);
    EXPECT_FALSE(world.Has<Climbing>(enemy));
}

TEST_F(Climb, ACarrierTouchingTheWallKeepsItsLadderAndDoesNotClimb) {
    MakeLevel(1);
    LevelSpawned();
    Frame();
    EnterGamePlay();
    const int carrier = Carrier({-1.0f, 0.0f, 1.5f});
    // The walker touches the wall in the same frame as the carrier and serves as the control: its
    // climb shows that the touch was handled and that the carrier was skipped because of its
    // ladder.
    const int walker = Climber({1.0f, 0.0f, 1.5f});
    Frame();
    world.Add<WallTouchedSignal>(carrier);
    world.Add<WallTouchedSignal>(walker);
    Frame(0.0f);
    EXPECT_FALSE(world.Has<Climbing>(carrier));
    EXPECT_TRUE(world.Has<EnemyWithLadder>(carrier));
    EXPECT_TRUE(world.Has<Climbing>(walker));
}

TEST_F(Climb, WallTouchWithoutLevelClimbsSixUnitsUp) {
    const int enemy = Climber({2.0f, 1.0f, 3.0f});
    world.Add<WallTouchedSignal>(enemy);
    Frame(0.0f);
    // With no wall to read a top from, the end is six units above the start: y goes from 1 to 7,
    // while x and z stay.
    EXPECT_EQ(world.Get<Climbing>(enemy).EndPosition, glm::vec3(2.0f, 7.0f, 3.0f));
}

TEST_F(Climb, WallTriggerReactsOnlyToTheWall) {
    const int enemy = MakeEnemy(glm::vec3(0.0f));
    Engine::SceneObject& object = *world.Get<Modules::ViewHub::SceneView>(enemy).SceneObject;
    auto& trigger = object.AddComponent<Modules::RP::Enemy::ViewComponents::ClimbOnWallTrigger>();
    // Ties the trigger to the enemy's entity and world, which must happen before a contact so that
    // the signal has somewhere to go.
    trigger.EntityInit(enemy, world, true);
    Engine::SceneObject& ground = manager.CreateObject("Ground");
    Engine::SceneObject& wall = manager.CreateObject("Wall");
    wall.SetTag("Wall");
    // The ground comes first: once the wall has added the signal, a wrong reaction to the ground
    // could no longer be seen.
    trigger.OnTriggerEnter(ground.AddComponent<Engine::BoxCollider>());
    EXPECT_FALSE(world.Has<WallTouchedSignal>(enemy));
    trigger.OnTriggerEnter(wall.AddComponent<Engine::BoxCollider>());
    EXPECT_TRUE(world.Has<WallTouchedSignal>(enemy));
}

} // namespace
