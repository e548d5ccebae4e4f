/*
 * Runs the CameraInit system in a small ECS world and checks which object the camera is told to
 * follow, and in which frame. A test spawns entities, enters a state where it needs one, and calls
 * Frame(), which runs the systems once, reads the switch signals and clears them. The level number
 * sits in a static that outlives a fixture, so the constructor sets it back to 0 and tests that
 * need another level set it before running a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/Components.h"
#include "data/config/GameConfig.h"
#include "data/progress/ProgressionInfo.h"
#include "game/common/Components.h"
#include "game/level/CameraInit.h"
#include "game/level/Components.h"
#include "game/player/Components.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "states/StateFactory.h"
#include "view/SceneView.h"

namespace {

using Modules::CameraUtils::SwitchCameraSignal;
using Modules::LevelSpawner::LevelSpawnedSignal;
using Modules::RP::Level::Components::CameraFollowTag;

struct CameraSetUp : ::testing::Test {
    CameraSetUp() {
        manager.CreateScene("Main", 1);
        // Together the two values make worlds begin at levels 0, 5 and 15. Level 6, used below, is
        // therefore the second level of a world.
        config.FirstWorldLevels = 5;
        config.NextWorldEachLevel = 10;
        systems.Add<Modules::RP::CameraInit>();
        systems.Inject<Modules::RP::Data::GameConfig>(config);
        systems.Init();
        Modules::PlayerLevel::ProgressionInfo::CurrentLevel = 0;
    }
    // The position is deliberately not the origin, so an object that CameraInit creates at the
    // origin can be told from one placed at the level or the archer.
    int Bind(int entity, const char* name) {
        Engine::SceneObject& object = manager.CreateObject(name);
        object.GetTransform().SetPosition({2.0f, 3.0f, 4.0f});
        auto& view = world.Add<Modules::ViewHub::SceneView>(entity);
        view.SceneObject = object;
        view.Transform = object.GetTransform();
        return entity;
    }
    // A spawned level (a level object and an archer) in place of the previous one.
    void SpawnLevel() {
        if (level >= 0) world.DelEntity(level);
        if (archer >= 0) world.DelEntity(archer);
        level = Bind(world.NewEntity(), "Level");
        world.Add<Modules::LevelSpawner::LevelEntityTag>(level);
        archer = Bind(world.NewEntity(), "Archer");
        world.Add<Modules::RP::Player::Components::Player>(archer);
        world.Add<LevelSpawnedSignal>(world.NewEntity());
    }
    // Runs one frame; returns the names of the objects the camera was told to follow, in order.
    std::vector<std::string> Frame() {
        systems.Run();
        std::vector<std::string> follows;
        for (int e : world.Filter<Ecs::Inc<SwitchCameraSignal>>()) {
            const SwitchCameraSignal& s = world.Get<SwitchCameraSignal>(e);
            EXPECT_EQ(s.CameraId, 0);
            EXPECT_FALSE(s.LookAt.IsAlive());
            follows.push_back(s.Follow ? s.Follow->GetSceneObject()->GetName() : "none");
        }
        // Signals last one frame here. If they stayed, the next Frame() would report the same
        // switches again and the check for an empty third frame would fail.
        world.GetPool<SwitchCameraSignal>().DelAll();
        world.GetPool<LevelSpawnedSignal>().DelAll();
        world.GetPool<Modules::EventGroup::StateEnter>().DelAll();
        return follows;
    }

    Engine::SceneManager manager;
    Ecs::World world;
    // Takes the world at construction, so it must stay declared after it.
    Ecs::Systems systems{world, "GWGame"};
    Modules::RP::Data::GameConfig config;
    int level = -1;
    int archer = -1;
};

TEST_F(CameraSetUp, FirstLevelOfWorldFollowsArcherThenTheFollowObject) {
    // This loop variable hides the fixture's `level`, which holds an entity; SpawnLevel() still
    // uses the member.
    for (int level : {0, 5, 15}) {
        SCOPED_TRACE(level);
        Modules::PlayerLevel::ProgressionInfo::CurrentLevel = level;
        world.Add<Modules::RP::Components::SkipTTSTag>(world.NewEntity());
        SpawnLevel();
        EXPECT_EQ(Frame(), (std::vector<std::string>{"Archer"}));
        Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::GamePlayState>(world);
        EXPECT_EQ(Frame(), (std::vector<std::string>{"Camera Follow"}));
        EXPECT_TRUE(Frame().empty());
    }
    EXPECT_EQ(world.Filter<Ecs::Inc<CameraFollowTag>>().Count(), 1) << "created once, reused";
    const int follow = world.Filter<Ecs::Inc<CameraFollowTag>>().First();
    EXPECT_EQ(world.Get<Modules::ViewHub::SceneView>(follow).Transform->GetPosition(), glm::vec3(0.0f));
}

// Level 6 does not open a world, so with the skip tag the spawn itself causes no switch to the
// archer.
TEST_F(CameraSetUp, SkippedStartScreenAtLaterLevelOnlySwitchesOnStateEntry) {
    Modules::PlayerLevel::ProgressionInfo::CurrentLevel = 6;
    world.Add<Modules::RP::Components::SkipTTSTag>(world.NewEntity());
    SpawnLevel();
    Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::NextLevelState>(world);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Camera Follow"}));
}

// Same level but no skip tag: spawn and state entry fall in one frame and give two switches,
// archer first.
TEST_F(CameraSetUp, SceneProvidedFollowObjectIsUsedAndNoneCreated) {
    world.Add<CameraFollowTag>(Bind(world.NewEntity(), "Scene Follow"));
    Modules::PlayerLevel::ProgressionInfo::CurrentLevel = 6;
    SpawnLevel();
    Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::NextLevelState>(world);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Archer", "Scene Follow"}));
    EXPECT_EQ(world.Filter<Ecs::Inc<CameraFollowTag>>().Count(), 1);
}

// The signal arrives with no level or archer entity behind it, which must end in exactly one log
// entry.
TEST_F(CameraSetUp, LevelWithoutBoundObjectsWarnsAndCreatesNothing) {
    Engine::Log::ScopedCapture capture;
    world.Add<LevelSpawnedSignal>(world.NewEntity());
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(world.Filter<Ecs::Inc<CameraFollowTag>>().Count(), 0);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Count("no \"Camera Follow\" object was created"), 1);
}

} // namespace
