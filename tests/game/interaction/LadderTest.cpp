// Ladders as interactive items: the stay-to-activate countdown the archer runs by standing on an item,
// climbs started by the climbing trigger, the knock-down that carries the climbers away, the crush
// sweep where the ladder lands, and the indicators of ladders planted out of view.
#include <gtest/gtest.h>

#include <string>

#include "game/enemy/EnemyTestSupport.h"
#include "game/interaction/Components.h"
#include "game/interaction/LadderDangerUI.h"
#include "game/interaction/LadderDisappearProcessing.h"
#include "game/interaction/LadderEnemyInteractedTracker.h"
#include "game/interaction/LadderKillOnFallProcessing.h"
#include "game/interaction/PlayerInteractedListener.h"
#include "game/interaction/ShowLadderDangerUIProcessing.h"
#include "game/player/Components.h"
#include "physicsbridge/Components.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Rotation.h"
#include "platform/ui/Image.h"
#include "utils/Components.h"
#include "utils/WaitTimerSystem.h"
#include "view/EntityRef.h"
#include "view/toolbox/Components.h"

namespace {

using namespace EnemyTest;
using Modules::RP::Data::GameConfigAsset;
using Modules::RP::InteractionObject::InteractionType;
using Modules::RP::InteractionObject::PlayerInteractedListener;
using Modules::RP::InteractionObject::Components::Climbing;
using Modules::RP::InteractionObject::Components::Ladder;
using Modules::RP::InteractionObject::Components::LadderDangerUIView;
using Modules::RP::InteractionObject::Components::LadderFallen;
using Modules::RP::InteractionObject::Components::LadderSpawnedSignal;
using Modules::RP::InteractionObject::Components::PlayerInteractedSignal;
using Modules::RP::InteractionObject::UI::LadderDangerUI;
using Modules::Utils::DestroyTag;
using Modules::Utils::WaitTimer;
namespace Systems = Modules::RP::InteractionObject::Systems;

// ---- The stay-to-activate countdown ------------------------------------------------------------

struct ListenerStage {
    // The members are ready before this body runs, since their initialisers go first in
    // declaration order. The two item times and the table of decreases give every expected time
    // below: 1.5 - 0.3 = 1.2 s or 1.5 - 0.5 = 1.0 s for a ladder, 2.0 - 0.3 = 1.7 s or 2.0 - 0.5 =
    // 1.5 s for a barrel. Tests that leave the listener's type and the level alone count on 1.2 s,
    // so new defaults for either would shift their frame numbers.
    ListenerStage() {
        manager.CreateScene("Main", 1);
        config->LadderStayToActivate = 1.5f;
        config->BarrelStayToActivate = 2.0f;
        config->ItemActivateTimeDecreaser = {0.3f, 0.5f};
        Engine::SceneObject& item = manager.CreateObject("Trigger");
        listener = &item.AddComponent<PlayerInteractedListener>();
        listener->_config = config;
        Engine::SceneObject& bar = manager.CreateObject("Fill");
        fill = &bar.AddComponent<Engine::Image>();
        listener->_fill = *fill;
        entity = world.NewEntity();
        world.Add<Modules::RP::InteractionObject::Components::ActiveItemTag>(entity);
        listener->EntityInit(entity, world, true);
        archer = &manager.CreateObject("Archer").AddComponent<Engine::BoxCollider>();
    }
    // This stage has no physics world, so the enter and exit events are handed to the listener
    // directly, through its base class, with the archer's collider as the other party.
    void Enter() { static_cast<Engine::Component&>(*listener).OnTriggerEnter(*archer); }
    void Leave() { static_cast<Engine::Component&>(*listener).OnTriggerExit(*archer); }
    // Frames of 1/60 s until the signal appears (at most `limit`); the frame count, or -1.
    int FramesUntilActivated(int limit) {
        // The tick comes before the check, so a result of 1 means the signal was there after the
        // first frame. The entity has to be alive, because it is asked for its signal each round.
        for (int frame = 1; frame <= limit; ++frame) {
            loop.Tick();
            if (world.Has<PlayerInteractedSignal>(entity)) return frame;
        }
        return -1;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.Tick();
    }

    Engine::SceneManager manager;
    // Built from the manager, so it must stay declared after it.
    Engine::Loop loop{manager};
    Ecs::World world;
    std::shared_ptr<GameConfigAsset> config = std::make_shared<GameConfigAsset>();
    PlayerInteractedListener* listener = nullptr;
    Engine::Image* fill = nullptr;
    Engine::Collider* archer = nullptr;
    int entity = 0;
};

TEST(PlayerInteractedListener, ActivationTimeIsTheItemsStayLessTheBonusOfItsLevel) {
    struct Case {
        InteractionType type;
        int level;
        float expected;
    };
    // Level 0 subtracts the first entry too; levels past the table use its last entry.
    for (const Case c : {Case{InteractionType::Ladder, 0, 1.2f}, Case{InteractionType::Ladder, 1, 1.2f},
                         Case{InteractionType::Ladder, 2, 1.0f}, Case{InteractionType::Barrel, 0, 1.7f},
                         Case{InteractionType::Barrel, 7, 1.5f}}) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + ", level " +
                     std::to_string(c.level));
        // Each case needs its own stage because an item activates only once. Type and level are
        // set after EntityInit has run, so the listener has to read them when the time is asked
        // for and not keep a time worked out at the start.
        ListenerStage stage;
        stage.listener->_type = c.type;
        stage.config->DecreasesActiveItemActivationLevel = c.level;
        EXPECT_FLOAT_EQ(stage.listener->ActivationTime(), c.expected);
        // Standing on it activates the item after that time (in whole 1/60 s frames).
        stage.Enter();
        // The longest case, 1.7 s, takes about 102 frames, so 200 is ample. If nothing activates,
        // the -1 is far outside the tolerance of one frame, which is there for rounding in the
        // summed frame times: 1.2 s is 72 frames, give or take one.
        const int frames = stage.FramesUntilActivated(200);
        EXPECT_NEAR(frames, c.expected * 60.0f, 1.0f);
    }
}

TEST(PlayerInteractedListener, TheFillGrowsWhileStandingAndEmptiesOnLeaving) {
    ListenerStage stage;
    stage.Enter();
    // 36 frames are 0.6 s of 1.2 s. One frame moves the fill by 1/72, about 0.014, so the
    // tolerance of 0.02 forgives a single frame and no more.
    stage.Frames(36); // half of 1.2 s
    EXPECT_NEAR(stage.fill->GetFillAmount(), 0.5f, 0.02f);
    stage.Frames(24); // 1 s in
    EXPECT_NEAR(stage.fill->GetFillAmount(), 0.833f, 0.02f);
    stage.Leave();
    EXPECT_FLOAT_EQ(stage.fill->GetFillAmount(), 0.0f);
    // Two seconds, longer than the whole 1.2 s, so a countdown that had kept running would have
    // raised the signal by now.
    stage.Frames(120);
    EXPECT_FALSE(stage.world.Has<PlayerInteractedSignal>(stage.entity)) << "leaving stops the countdown";
    EXPECT_FLOAT_EQ(stage.fill->GetFillAmount(), 0.0f);

    // Back on: the full 1.2 s again, not the 0.2 s that were left.
    stage.Enter();
    // A countdown that resumed where it stopped would end after about 12 frames; a fresh one needs
    // 72.
    EXPECT_NEAR(stage.FramesUntilActivated(200), 72, 1);
}

TEST(PlayerInteractedListener, AnItemActivatesOnce) {
    ListenerStage stage;
    stage.Enter();
    ASSERT_GT(stage.FramesUntilActivated(200), 0);
    // Nothing in this stage clears signals, so it is removed by hand. Left in place, it would make
    // the second count return 1 at once and hide whether the item activated again.
    stage.world.Del<PlayerInteractedSignal>(stage.entity); // the end of the frame
    stage.Leave();
    stage.Enter();
    EXPECT_EQ(stage.FramesUntilActivated(300), -1) << "standing on it again does nothing";
}

TEST(PlayerInteractedListener, WithoutAnEntityNothingActivates) {
    ListenerStage stage;
    // The entity goes after EntityInit, so the listener still holds a reference to it and has to
    // notice that it is dead when the countdown would end.
    stage.world.DelEntity(stage.entity); // the item is gone
    stage.Enter();
    stage.Frames(120);
    // The whole pool is counted because the deleted entity can no longer be asked for its signal.
    EXPECT_EQ(stage.world.GetPool<PlayerInteractedSignal>().Count(), 0);
}

// ---- Climbs, knock-down and crush --------------------------------------------------------------

struct LadderWorld : EnemyWorld {
    // The order of the systems matters to the tests. The wait timers run last, so a timer started
    // by a knock-down already loses one frame in the frame that adds it, and a timer that runs out
    // is noticed by the crush only in the next frame.
    LadderWorld() {
        config.LadderDisappearTime = 1.0f;
        config.LadderWaitBeforeScaleDown = 0.5f;
        game.Add<Systems::LadderDisappearProcessing>();
        game.Add<Systems::LadderEnemyInteractedTracker>();
        game.Add<Systems::LadderKillOnFallProcessing>();
        game.Add<Modules::Utils::WaitTimerSystem>();
        Init();
    }
    // A planted ladder at `x`: foot on the ground, top 6 up, a visible bar.
    int MakeLadder(float x) {
        const int entity = Bound("Ladder", {x, 0.0f, -4.0f});
        Engine::SceneObject& object = *world.Get<Modules::ViewHub::SceneView>(entity).SceneObject;
        Engine::SceneObject& top = manager.CreateObject("Top", &object);
        top.GetTransform().SetLocalPosition({0.0f, 0.0f, 6.0f});
        Engine::SceneObject& bar = manager.CreateObject("Bar", &object);
        auto& ladder = world.Add<Ladder>(entity);
        ladder.Begin = object.GetTransform();
        ladder.End = top.GetTransform();
        ladder.ProgressBar = bar;
        // The top is a child of the ladder, so turning the ladder after Begin and End are set
        // moves the top along. A pitch of -55 degrees lifts the far end: 6 units of length put it
        // about 4.9 up and 3.4 towards +z, leaning on the wall.
        object.GetTransform().SetEulerAngles({-55.0f, 0.0f, 0.0f});
        return entity;
    }
    // Puts an enemy on the ladder without the trigger. Only the ladder reference is filled in,
    // which is what ties a climber to the ladder that gets knocked over; the begin and end
    // positions stay at their defaults.
    int MakeClimber(int ladder, glm::vec3 position) {
        const int entity = MakeEnemy(position);
        world.Add<Climbing>(entity).Ladder = world.PackEntity(ladder);
        return entity;
    }
};

struct Ladders : ::testing::Test, LadderWorld {};

TEST_F(Ladders, AnEntityEnteringTheClimbingTriggerClimbsItFromFootToTop) {
    const int ladder = MakeLadder(3.0f);
    const int walker = MakeEnemy({3.0f, 0.0f, -6.0f});
    world.Get<Modules::UPhysics::Triggered>(ladder).Other = world.PackEntity(walker);
    Frame();
    EXPECT_FALSE(world.Has<Climbing>(walker)) << "only during gameplay";

    EnterGamePlay();
    // Set anew, so that this frame has its own contact whatever the frame outside gameplay left
    // behind.
    world.Get<Modules::UPhysics::Triggered>(ladder).Other = world.PackEntity(walker);
    Frame();
    ASSERT_TRUE(world.Has<Climbing>(walker));
    const Climbing& climb = world.Get<Climbing>(walker);
    EXPECT_EQ(climb.Ladder, world.PackEntity(ladder));
    EXPECT_EQ(climb.BeginPosition, Position(ladder));
    const Engine::Transform& top = *world.Get<Ladder>(ladder).End.Get();
    EXPECT_EQ(climb.EndPosition, top.GetPosition());
    // The climb keeps the top's own transform as well as its position, so the pointers are
    // compared, not just the places.
    EXPECT_TRUE(climb.EndTransform.Get() == &top);

    // A climber is not redirected by another ladder; a collider without an entity starts nothing.
    const int other = MakeLadder(-3.0f);
    world.Get<Modules::UPhysics::Triggered>(other).Other = world.PackEntity(walker);
    world.Get<Modules::UPhysics::Triggered>(ladder).Other = Ecs::PackedEntity{};
    // Counted before the frame to show that the empty reference in the ladder's contact neither
    // starts a climb nor creates or removes an entity.
    const int entities = world.GetEntitiesCount();
    Frame();
    EXPECT_EQ(world.Get<Climbing>(walker).Ladder, world.PackEntity(ladder));
    EXPECT_EQ(world.GetEntitiesCount(), entities);
}

TEST_F(Ladders, ACarrierStillHoldingItsLadderDoesNotClimbAnother) {
    const int ladder = MakeLadder(3.0f);
    const int carrier = MakeEnemy({3.0f, 0.0f, -6.0f});
    world.Add<Modules::RP::Enemy::Components::EnemyWithLadder>(carrier);
    EnterGamePlay();
    world.Get<Modules::UPhysics::Triggered>(ladder).Other = world.PackEntity(carrier);
    Frame();
    EXPECT_FALSE(world.Has<Climbing>(carrier));
}

TEST_F(Ladders, KnockedOverTheLadderCarriesItsClimbersAwayAndWaitsToLand) {
    const int ladder = MakeLadder(0.0f);
    const int other = MakeLadder(8.0f);
    const int climbers[] = {MakeClimber(ladder, {0, 1, -3}), MakeClimber(ladder, {0, 2, -2.5f}),
                            MakeClimber(ladder, {0, 3, -2})};
    // These two must be left alone: one climbs a different ladder, the other stands half a unit
    // from the foot of this one without climbing. Climbers are therefore picked by the ladder they
    // refer to, not by how near they are.
    const int elsewhere = MakeClimber(other, {8, 1, -3});
    const int walker = MakeEnemy({0.5f, 0.0f, -5.0f});
    world.Add<PlayerInteractedSignal>(ladder);
    Frame();
    EXPECT_TRUE(world.Has<Ladder>(ladder)) << "outside gameplay a knock-down is lost";
    // Removed by hand so that the Add below starts from a ladder without the signal.
    world.Del<PlayerInteractedSignal>(ladder);

    EnterGamePlay();
    world.Add<PlayerInteractedSignal>(ladder);
    Frame();
    EXPECT_FALSE(world.Has<Ladder>(ladder)) << "no longer a target or climbed";
    ASSERT_TRUE(world.Has<DestroyTag>(ladder));
    // The fall time and the wait before shrinking come from the config set in LadderWorld; the
    // last 0.2 s is a fixed part of the sum, 1.7 s in all.
    EXPECT_FLOAT_EQ(world.Get<DestroyTag>(ladder).DestroyTime, 1.0f + 0.5f + 0.2f);
    Engine::Transform& ladderTransform = *world.Get<Modules::ViewHub::SceneView>(ladder).Transform;
    for (const int climber : climbers) {
        EXPECT_FALSE(world.Has<Enemy>(climber)) << "it pays nothing and no longer counts";
        EXPECT_EQ(world.Get<Modules::ViewHub::SceneView>(climber).Transform->GetParent(), &ladderTransform);
    }
    EXPECT_TRUE(world.Has<Enemy>(elsewhere));
    EXPECT_TRUE(world.Has<Enemy>(walker));
    EXPECT_FALSE(world.Get<Modules::ViewHub::SceneView>(other).SceneObject->GetTransform().GetParent());

    ASSERT_EQ(Count<LadderFallen>(), 1);
    // Taking the first match relies on the assertion above that there is exactly one.
    const int fallen = *world.Filter<Ecs::Inc<LadderFallen>>().begin();
    EXPECT_TRUE(world.Has<Modules::LevelSpawner::LevelEntityTag>(fallen));
    ASSERT_TRUE(world.Has<WaitTimer>(fallen));
    // The full fall time of 1 s less the one frame the timer system has already taken off.
    EXPECT_NEAR(world.Get<WaitTimer>(fallen).RemainingTime, 1.0f - 1.0f / 60.0f, 1e-4f);

    // The swing lays it flat away from the wall; then it shrinks away.
    RunFor(1.0f);
    // The ladder began with its forward axis pointing up and towards +z; now it must point along
    // -z to within about 8 degrees, as the cosine of 8 degrees is 0.99.
    EXPECT_GT(glm::dot(ladderTransform.Forward(), glm::vec3(0, 0, -1)), 0.99f);
    // Together with the second before it this makes 1.75 s, just past the 1.7 s destroy time, when
    // the shrinking must be complete.
    RunFor(0.75f);
    EXPECT_LT(ladderTransform.GetLocalScale().x, 1e-4f);
}

// The crush needs physics: enemies are capsules on the "Enemy" layer.
struct CrushWorld : LadderWorld {
    CrushWorld() {
        // The layer gets its name before the physics world is built from these settings. The
        // number must match the one Body gives its objects.
        settings.SetLayerName(9, "Enemy");
        physics = std::make_unique<Engine::PhysicsWorld>(settings);
    }
    // Gives an entity what the sweep needs to find it: the enemy layer, a collider to hit, and an
    // EntityRef leading from the object that was hit back to its entity. It returns the entity so
    // that calls can be nested.
    int Body(int entity) {
        Engine::SceneObject& object = *world.Get<Modules::ViewHub::SceneView>(entity).SceneObject;
        object.SetLayer(9);
        object.AddComponent<Modules::ViewHub::EntityRef>().Entity = world.PackEntity(entity);
        object.AddComponent<Engine::CapsuleCollider>();
        return entity;
    }
    Engine::PhysicsSettings settings;
    std::unique_ptr<Engine::PhysicsWorld> physics;
};

struct Crush : ::testing::Test, CrushWorld {};

TEST_F(Crush, TheLandedLadderKillsTheEnemiesBelowItButNotTheClimbers) {
    // The fallen ladder lies along -z from its foot at z = -4 to z = -10.
    const int fallen = world.NewEntity();
    Engine::SceneObject& foot = manager.CreateObject("Foot");
    foot.GetTransform().SetPosition({0.0f, 0.0f, -4.0f});
    Engine::SceneObject& top = manager.CreateObject("Top");
    top.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    world.Add<LadderFallen>(fallen) = {foot.GetTransform(), top.GetTransform()};
    // Three frames of 1/60 s, so the first frame below still finds the ladder in the air.
    world.Add<WaitTimer>(fallen).RemainingTime = 0.05f;
    world.Add<Modules::LevelSpawner::LevelEntityTag>(fallen);

    const int under = Body(MakeEnemy({1.0f, 0.0f, -7.0f}));
    // Beyond the top, 1.5 to the side and 1 further on: about 1.8 from the end point, which only
    // the rounded end of a sweep of radius 2 reaches.
    const int atTheEnd = Body(MakeEnemy({-1.5f, 0.0f, -11.0f}));
    // Half a unit from the fallen ladder's line, well inside the sweep, so only the Climbing
    // component can spare it.
    const int climbing = Body(MakeEnemy({0.5f, 0.0f, -6.0f}));
    world.Add<Climbing>(climbing); // up another ladder
    // Four units from the line, twice the radius, which leaves room for the capsule's own width.
    const int beside = Body(MakeEnemy({4.0f, 0.0f, -7.0f}));
    const int dead = Body(Bound("Corpse", {0.0f, 0.0f, -8.0f})); // no longer an enemy

    Frame();
    EXPECT_FALSE(world.Has<Modules::RP::Components::DestroySignal>(under)) << "it has not landed yet";
    while (world.Has<WaitTimer>(fallen)) Frame();
    // The loop ended in the frame that removed the timer, after the crush system had already had
    // its turn, so the crush falls in this further run.
    game.Run(); // the frame it lands in, read before the frame's signals go
    EXPECT_TRUE(world.Has<Modules::RP::Components::DestroySignal>(under));
    EXPECT_TRUE(world.Has<Modules::RP::Components::DestroySignal>(atTheEnd)) << "the sweep's radius is 2";
    EXPECT_FALSE(world.Has<Modules::RP::Components::DestroySignal>(climbing));
    EXPECT_FALSE(world.Has<Modules::RP::Components::DestroySignal>(beside));
    EXPECT_FALSE(world.Has<Modules::RP::Components::DestroySignal>(dead));
    EXPECT_FALSE(world.Has<LadderFallen>(fallen)) << "it crushes once";
    EXPECT_TRUE(world.IsAlive(fallen));
}

// ---- Out-of-view ladders -----------------------------------------------------------------------

struct DangerWorld : EnemyWorld {
    DangerWorld() {
        game.Add<Systems::ShowLadderDangerUIProcessing>();
        Init();
        Engine::SceneObject& cameraObject = manager.CreateObject("Camera");
        cameraObject.SetTag(Engine::Camera::kMainCameraTag);
        cameraObject.AddComponent<Engine::Camera>();
        // Behind the archer, looking at the wall towards -z.
        cameraObject.GetTransform().SetPositionAndRotation({0.0f, 8.0f, 10.0f},
                                                           Engine::LookRotation({0.0f, -0.3f, -1.0f}));
        const int archer = Bound("Archer", {0.0f, 4.0f, 0.2f});
        world.Add<Modules::RP::Player::Components::Player>(archer);
        Engine::SceneObject& screen = manager.CreateObject("Screen");
        left = &manager.CreateObject("Left", &screen).GetTransform();
        right = &manager.CreateObject("Right", &screen).GetTransform();
        ui = &screen.AddComponent<LadderDangerUI>();
        // Both sides are assigned before Init and OnShow, since OnShow sets their scale to zero to
        // hide them.
        ui->_left = *left;
        ui->_right = *right;
        ui->Init(world, world.NewEntity());
        ui->OnShow();
    }
    // The spawn signal and the renderer reference go on together, before the next frame looks for
    // ladders out of view. The Ladder itself keeps its defaults, as these tests look only at the
    // indicators.
    void Plant(float x) {
        const int ladder = Bound("Ladder", {x, 0.0f, -4.0f});
        auto& mesh =
            world.Get<Modules::ViewHub::SceneView>(ladder).SceneObject->AddComponent<Engine::MeshRenderer>();
        world.Add<Ladder>(ladder);
        world.Add<LadderSpawnedSignal>(ladder);
        world.Add<Modules::Toolbox::RendererRef>(ladder).Ref = mesh;
    }
    Engine::Transform* left = nullptr;
    Engine::Transform* right = nullptr;
    LadderDangerUI* ui = nullptr;
};

TEST(LadderDanger, ALadderOutOfViewRaisesTheIndicatorOnItsSideOfTheScreen) {
    struct Case {
        float x;
        bool left, right;
    };
    // The camera looks along -z, so world -x is the screen's right.
    for (const Case c : {Case{-60.0f, false, true}, Case{60.0f, true, false}, Case{2.0f, false, false}}) {
        // The camera is 14 units from the ladders in z, so a ladder at x 60 or -60 stands about 77
        // degrees off its line of sight, far out of view, while one at x 2 is only about 8 degrees
        // off.
        SCOPED_TRACE("ladder at x " + std::to_string(c.x));
        DangerWorld d;
        ASSERT_EQ(d.world.GetPool<LadderDangerUIView>().Count(), 1);
        d.Plant(c.x);
        d.Frame();
        // Half a second completes the pop-up, so a raised side reads 1 while the other stays at 0.
        d.tweens.Update(0.5f);
        EXPECT_NEAR(d.left->GetLocalScale().x, c.left ? 1.0f : 0.0f, 1e-3f);
        EXPECT_NEAR(d.right->GetLocalScale().x, c.right ? 1.0f : 0.0f, 1e-3f);
    }
}

TEST(LadderDanger, TheIndicatorPopsUpWaitsAndShrinksAndASecondAlarmRestartsIt) {
    DangerWorld d;
    d.ui->ShowLeft();
    d.tweens.Update(0.5f);
    EXPECT_NEAR(d.left->GetLocalScale().x, 1.0f, 1e-3f);
    d.tweens.Update(0.7f);
    EXPECT_NEAR(d.left->GetLocalScale().x, 1.0f, 1e-3f) << "it stays 0.7 s";
    d.tweens.Update(1.0f);
    // 2.2 s after the alarm: past the pop-up and the stay, but a second short of the end at 3.2 s,
    // so the scale must lie strictly between the two ends.
    const float shrinking = d.left->GetLocalScale().x;
    EXPECT_GT(shrinking, 0.0f);
    EXPECT_LT(shrinking, 1.0f);
    d.ui->ShowLeft(); // another ladder on the same side within 3.2 s
    // Without a restart this would be 2.7 s into the first animation and still shrinking, so a
    // full size proves that it began again.
    d.tweens.Update(0.5f);
    EXPECT_NEAR(d.left->GetLocalScale().x, 1.0f, 1e-3f) << "the animation starts again";
    // 3.5 s after the second alarm, beyond the 3.2 s of a whole run.
    d.tweens.Update(3.0f);
    EXPECT_NEAR(d.left->GetLocalScale().x, 0.0f, 1e-3f);
    EXPECT_NEAR(d.right->GetLocalScale().x, 0.0f, 1e-3f);

    d.ui->ShowRight();
    d.tweens.Update(0.3f);
    d.ui->OnShow(); // the screen is shown again: both hidden at once, the animation stopped
    // The pop-up was cut off 0.3 s in. If it were still running, this step would make the
    // indicator grow again, so the scale is compared with exactly zero.
    d.tweens.Update(0.3f);
    EXPECT_EQ(d.right->GetLocalScale(), glm::vec3(0.0f));
}

} // namespace
