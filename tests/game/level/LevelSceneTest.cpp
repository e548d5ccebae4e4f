/*
 * Checks the level scene's components, templates and systems one at a time, with objects built in
 * code instead of loaded from content. The Scene helper supplies a scene manager and an ECS world,
 * and a new one is made for each test or table case that needs it. Systems are driven through
 * Init() and Run(), while the two following components have Start() and Update() called by hand,
 * so a test decides what changes between two frames. Several starting values are chosen so that a
 * wrongly copied axis, index or rotation shows in the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ecs/TimeService.h"
#include "data/config/GameConfigAsset.h"
#include "data/progress/ProgressionInfo.h"
#include "game/common/Components.h"
#include "game/level/CameraFollowTemplate.h"
#include "game/level/ChangeLevelVisual.h"
#include "game/level/Components.h"
#include "game/level/DestroyAfterTimeProcessing.h"
#include "game/level/FollowObjectXAxis.h"
#include "game/level/InteractionComponents.h"
#include "game/level/LadderTemplate.h"
#include "game/level/SmartCameraFollowProcssing.h"
#include "game/level/TweenCleanup.h"
#include "game/level/WorldSpaceCanvasHelper.h"
#include "game/player/Components.h"
#include "levelspawner/Components.h"
#include "platform/camera/Camera.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Rotation.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"
#include "view/SceneView.h"
#include <cmath>
#include <memory>

namespace {

using Modules::RP::Components::DestroyAfterTime;
using Modules::RP::Components::DestroySignal;
using Modules::RP::InteractionObject::Components::Climbing;
using Modules::RP::InteractionObject::Components::Ladder;

// Manager is declared before World, so World and the views stored in it are destroyed first, while
// the scene objects they refer to still exist.
struct Scene {
    Scene() { Manager.CreateScene("Main", 1); }
    Engine::SceneObject& Make(const char* name) { return Manager.CreateObject(name); }
    // An entity bound to a fresh scene object at `position`.
    int Bound(const char* name, glm::vec3 position) {
        Engine::SceneObject& object = Make(name);
        object.GetTransform().SetPosition(position);
        const int entity = World.NewEntity();
        auto& view = World.Add<Modules::ViewHub::SceneView>(entity);
        view.SceneObject = object;
        view.Transform = object.GetTransform();
        return entity;
    }
    Engine::SceneManager Manager;
    Ecs::World World;
};

// With heights {4, 7}, level 1 gives 4 and level 2 gives 7. Level 3 is past the end and stays at
// 7, and level 0 is below the start and stays at 4. The height is set when the bar is being hidden
// too, as the level 0 case shows.
TEST(LadderBar, HeightFollowsWallLevelClampedToTable) {
    struct Case {
        bool show;
        int wallLevel;
        float expectedY;
    };
    for (const Case c :
         {Case{true, 3, 7.0f}, Case{true, 1, 4.0f}, Case{false, 0, 4.0f}, Case{true, 2, 7.0f}}) {
        SCOPED_TRACE(c.wallLevel);
        Scene scene;
        Engine::SceneObject& bar = scene.Make("Bar");
        bar.GetTransform().SetPosition({1.0f, -2.0f, 3.0f});
        // Starts in the opposite state, so the check on ActiveSelf() passes only if the call
        // really switched the bar.
        bar.SetActive(!c.show);
        Ladder ladder;
        ladder.ProgressBar = bar;
        ladder.BarYOnWallLevel = {4.0f, 7.0f};
        ladder.SetActiveProgressBar(c.show, c.wallLevel);
        EXPECT_EQ(bar.ActiveSelf(), c.show);
        const glm::vec3 p = bar.GetTransform().GetPosition();
        EXPECT_FLOAT_EQ(p.x, 1.0f);
        EXPECT_FLOAT_EQ(p.y, c.expectedY);
        EXPECT_FLOAT_EQ(p.z, 3.0f);
    }
}

// Both fields are optional. Without a bar the call does nothing; with a bar but an empty table it
// still switches visibility and leaves the height at 5.
TEST(LadderBar, WithoutBarOrHeightsNothingBreaks) {
    Scene scene;
    Ladder ladder;
    ladder.SetActiveProgressBar(true, 2); // no bar
    Engine::SceneObject& bar = scene.Make("Bar");
    bar.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    ladder.ProgressBar = bar;
    ladder.SetActiveProgressBar(false, 2); // no heights
    EXPECT_FALSE(bar.ActiveSelf());
    EXPECT_FLOAT_EQ(bar.GetTransform().GetPosition().y, 5.0f);
}

TEST(ClimbingEnds, LiveLadderReportsTransformsDeadLadderTheStoredPoints) {
    Scene scene;
    Engine::SceneObject& begin = scene.Make("Begin");
    Engine::SceneObject& end = scene.Make("End");
    begin.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    end.GetTransform().SetPosition({1.0f, 6.0f, 0.0f});
    const int ladder = scene.World.NewEntity();
    scene.World.Add<Ladder>(ladder);
    Climbing climb;
    climb.Ladder = scene.World.PackEntity(ladder);
    climb.BeginTransform = begin.GetTransform();
    climb.EndTransform = end.GetTransform();
    // The stored points differ from the transforms on purpose, so each result shows which source
    // was read.
    climb.BeginPosition = {9.0f, 9.0f, 9.0f};
    climb.EndPosition = {8.0f, 8.0f, 8.0f};
    // Moved after the climb was filled in: while the ladder lives, the end must be read from the
    // transform at the time of the call.
    end.GetTransform().SetPosition({2.0f, 6.5f, 0.0f});
    EXPECT_EQ(climb.Begin(scene.World), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(climb.End(scene.World), glm::vec3(2.0f, 6.5f, 0.0f));
    scene.World.DelEntity(ladder);
    // The Begin and End objects are still alive, so only the packed ladder handle can tell that
    // the ladder is gone. If the new ladder took the same slot and just the entity number were
    // compared, End() would give (2, 6.5, 0) instead of the stored (8, 8, 8).
    scene.World.Add<Ladder>(scene.World.NewEntity()); // the slot may be reused
    EXPECT_EQ(climb.Begin(scene.World), climb.BeginPosition);
    EXPECT_EQ(climb.End(scene.World), climb.EndPosition);
}

// Calls Spawn() directly on the template elements. The ladder's record must refer to the very
// objects set on the element, hence the address comparisons.
TEST(Templates, LadderSpawnCarriesItsRecordAndMarks) {
    using namespace Modules::RP::InteractionObject::Components;
    Scene scene;
    Engine::SceneObject& root = scene.Make("Ladder");
    Engine::SceneObject& top = scene.Make("Top");
    Engine::SceneObject& bar = scene.Make("Bar");
    auto& element = root.AddComponent<Modules::RP::InteractionObject::LadderTemplate>();
    element._begin = root.GetTransform();
    element._end = top.GetTransform();
    element._progressBar = bar;
    element._yOnWallLevel = {2.0f, 3.0f};
    const int entity = scene.World.NewEntity();
    element.Spawn(entity, scene.World);

    ASSERT_TRUE(scene.World.Has<Ladder>(entity));
    const Ladder& ladder = scene.World.Get<Ladder>(entity);
    EXPECT_EQ(ladder.Begin.Get(), &root.GetTransform());
    EXPECT_EQ(ladder.End.Get(), &top.GetTransform());
    EXPECT_EQ(ladder.ProgressBar.Get(), &bar);
    EXPECT_EQ(ladder.BarYOnWallLevel, (std::vector<float>{2.0f, 3.0f}));
    EXPECT_TRUE(scene.World.Has<Modules::LevelSpawner::LevelEntityTag>(entity));
    EXPECT_TRUE(scene.World.Has<ActiveItemTag>(entity));
    EXPECT_TRUE(scene.World.Has<LadderSpawnedSignal>(entity));
    EXPECT_TRUE(scene.World.Has<Modules::ViewHub::SceneView>(entity));

    Engine::SceneObject& follow = scene.Make("Follow");
    const int followEntity = scene.World.NewEntity();
    follow.AddComponent<Modules::RP::Level::CameraFollowTemplate>().Spawn(followEntity, scene.World);
    EXPECT_TRUE(scene.World.Has<Modules::RP::Level::Components::CameraFollowTag>(followEntity));
    EXPECT_EQ(scene.World.Get<Modules::ViewHub::SceneView>(followEntity).SceneObject.Get(), &follow);
}

// 0.5 / 0.125 is 4 frames, and both numbers are exact in binary, so the remaining time reaches
// exactly 0 in frame 4 with no rounding. A timer that starts at 0 signals in the first frame. The
// timer is removed in the frame the signal is added, so the two never show together after a run.
TEST(DestroyAfterTimeProcessing, SignalsInTheFrameTheTimeRunsOut) {
    Ecs::World world;
    Modules::Utils::TimeService time;
    time.DeltaTime = 0.125f;
    Ecs::Systems systems(world);
    systems.Add<Modules::RP::DestroyAfterTimeProcessing>();
    systems.Inject(time);
    systems.Init();
    const int half = world.NewEntity();
    world.Add<DestroyAfterTime>(half).RemainingTime = 0.5f;
    const int zero = world.NewEntity();
    world.Add<DestroyAfterTime>(zero).RemainingTime = 0.0f;
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        systems.Run();
        EXPECT_EQ(world.Has<DestroySignal>(half), frame >= 4);
        EXPECT_EQ(world.Has<DestroyAfterTime>(half), frame < 4);
        EXPECT_TRUE(world.Has<DestroySignal>(zero));
        EXPECT_FALSE(world.Has<DestroyAfterTime>(zero));
    }
    // The system only marks the entity; deleting it is left to whoever handles DestroySignal.
    EXPECT_TRUE(world.IsAlive(half));
}

TEST(SmartCameraFollow, TracksLastArcherAlongXOnly) {
    Scene scene;
    Ecs::Systems systems(scene.World);
    systems.Add<Modules::RP::SmartCameraFollowProcssing>();
    systems.Init();
    // Height 10 and depth -4 match neither archer, so copying more than x would be noticed.
    const int follow = scene.Bound("Camera Follow", {0.0f, 10.0f, -4.0f});
    scene.World.Add<Modules::RP::Level::Components::CameraFollowTag>(follow);
    systems.Run(); // no archer: stays
    auto position = [&] {
        return scene.World.Get<Modules::ViewHub::SceneView>(follow).Transform->GetPosition();
    };
    EXPECT_EQ(position(), glm::vec3(0.0f, 10.0f, -4.0f));
    scene.World.Add<Modules::RP::Player::Components::Player>(scene.Bound("Archer", {3.0f, 1.0f, 2.0f}));
    // With two archers the later one wins: x ends at -5, not at the first archer's 3.
    scene.World.Add<Modules::RP::Player::Components::Player>(scene.Bound("Archer 2", {-5.0f, 7.0f, 1.0f}));
    systems.Run();
    EXPECT_EQ(position(), glm::vec3(-5.0f, 10.0f, -4.0f));
}

TEST(TweenCleanup, CompletesEveryTweenOnlyInLevelSpawnedFrame) {
    Scene scene;
    // Not injected into the systems, yet the second Run() completes what it holds. It must
    // therefore be alive while they run.
    Engine::TweenManager tweens;
    Ecs::Systems systems(scene.World);
    systems.Add<Modules::TweenCleanup>();
    systems.Init();
    Engine::SceneObject& object = scene.Make("Moving");
    int completed = 0;
    bool called = false;
    // No time is advanced in this test, so the 10 second move and the 5 second call can finish
    // only because the system completes them.
    tweens.Move(object.GetTransform(), {4.0f, 0.0f, 0.0f}, 10.0f).OnComplete([&] { ++completed; });
    tweens.DelayedCall(5.0f, [&] { called = true; });
    systems.Run();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.GetTweenCount() + tweens.GetDelayedCallCount(), 2);

    scene.World.Add<Modules::LevelSpawner::LevelSpawnedSignal>(scene.World.NewEntity());
    systems.Run();
    // Completing early still runs the callbacks, the move's exactly once, and puts the object at
    // its target instead of leaving it where it was.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(called);
    EXPECT_EQ(object.GetTransform().GetPosition(), glm::vec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(tweens.GetTweenCount() + tweens.GetDelayedCallCount(), 0);
}

} // namespace

namespace {

// The look is (world - 1) modulo the four visuals. Level 35 is 30 levels past the first world,
// hence world 5 and look 0 again; level 75 is world 9, also look 0. Level 15 opens world 3 and
// shows look 2.
TEST(ChangeLevelVisual, LookCyclesWithTheWorldNumber) {
    struct Case {
        int level; // with 5 levels in world 1 and 10 in every later world
        int shown;
    };
    // Worlds 1, 2, 5 and 9.
    for (const Case c : {Case{0, 0}, Case{5, 1}, Case{35, 0}, Case{75, 0}, Case{15, 2}}) {
        SCOPED_TRACE(c.level);
        Scene scene;
        auto config = std::make_shared<Modules::RP::Data::GameConfigAsset>();
        config->FirstWorldLevels = 5;
        config->NextWorldEachLevel = 10;
        // Set before the object wakes, because that is when the look is chosen. The value is
        // static and stays set after the test.
        Modules::PlayerLevel::ProgressionInfo::CurrentLevel = c.level;
        Engine::SceneObject& root = scene.Make("Looks");
        root.SetActive(false); // fields are set before the object wakes, as content loading does
        auto& visual = root.AddComponent<Modules::RP::Level::ChangeLevelVisual>();
        std::vector<Engine::SceneObject*> looks;
        for (int i = 0; i < 4; ++i) {
            looks.push_back(&scene.Make("Look"));
            visual._visuals.push_back(*looks.back());
        }
        visual._config = config;
        root.SetActive(true);
        // Exactly one look may be active, so the others are checked as well.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(looks[i]->ActiveSelf(), i == c.shown) << i;
    }
}

// The x is rebuilt from the start position in each update and does not add up: 1 + 4 = 5, then 1 -
// 2 = -1. Adding to the previous result would give 3 in the second step. The target's y and z
// change too and must have no effect.
TEST(FollowObjectXAxis, AddsTargetXToItsStartAndKeepsHeightAndDepth) {
    Scene scene;
    Engine::SceneObject& target = scene.Make("Archer");
    Engine::SceneObject& decoration = scene.Make("Decoration");
    decoration.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    auto& follow = decoration.AddComponent<Modules::RP::Level::FollowObjectXAxis>();
    follow._toFollow = target.GetTransform();
    follow.Start();
    target.GetTransform().SetPosition({4.0f, 9.0f, -9.0f});
    follow.Update();
    EXPECT_EQ(decoration.GetTransform().GetPosition(), glm::vec3(5.0f, 2.0f, 3.0f));
    target.GetTransform().SetPosition({-2.0f, 0.0f, 0.0f});
    follow.Update();
    EXPECT_EQ(decoration.GetTransform().GetPosition(), glm::vec3(-1.0f, 2.0f, 3.0f));
}

} // namespace

namespace {

// Covers two independent options: the bar takes the camera's orientation, and the holder follows
// the target's position. The helper is never handed the camera, so it has to find the one in the
// scene itself.
TEST(WorldSpaceCanvasHelper, BarFacesAlongTheCameraAndFollowsWithoutRotation) {
    Scene scene;
    Engine::SceneObject& cameraObject = scene.Make("Main Camera");
    cameraObject.AddComponent<Engine::Camera>();
    cameraObject.GetTransform().SetRotation(Engine::Euler({30.0f, 20.0f, 0.0f}));
    Engine::SceneObject& target = scene.Make("Enemy");
    // Turned on two axes so that a holder copying the target's rotation would clearly fail the
    // last check.
    target.GetTransform().SetRotation(Engine::Euler({0.0f, 90.0f, 45.0f}));
    Engine::SceneObject& holder = scene.Make("Bar Holder");
    // This height above the target is the offset to keep: after the target moves to (5, 0, -3) the
    // holder belongs at (5, 2, -3).
    holder.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    Engine::SceneObject& bar = scene.Make("Bar");
    auto& helper = holder.AddComponent<Modules::RP::Level::WorldSpaceCanvasHelper>();
    helper._bar = bar;
    helper._toFollow = target.GetTransform();
    helper._faceCamera = true;
    helper._followWithoutRoll = true;
    helper.Start();
    target.GetTransform().SetPosition({5.0f, 0.0f, -3.0f});
    helper.Update();

    const Engine::Transform& view = cameraObject.GetTransform();
    // Forward and up together fix the whole orientation; forward alone would let a roll about the
    // view axis pass. The tolerance allows for rounding in the rotation arithmetic.
    EXPECT_LT(glm::distance(bar.GetTransform().Forward(), view.Forward()), 1e-4f);
    EXPECT_LT(glm::distance(bar.GetTransform().Up(), view.Up()), 1e-4f);
    EXPECT_LT(glm::distance(holder.GetTransform().GetPosition(), glm::vec3(5.0f, 2.0f, -3.0f)), 1e-5f);
    // A dot product near 1 with the identity quaternion means no rotation. The absolute value is
    // needed because q and -q describe the same rotation.
    EXPECT_GT(std::abs(glm::dot(holder.GetTransform().GetRotation(), glm::quat(1, 0, 0, 0))), 1.0f - 1e-5f)
        << "the target's rotation is not taken over";
}

} // namespace
