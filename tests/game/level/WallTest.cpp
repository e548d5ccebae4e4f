/*
 * Checks how a level template turns into entity data and how its walls behave in the scene. Stage
 * builds a level root with wall children, spawns it into a new entity and remembers the wall
 * objects so their visibility can be read back. The tests then look at which wall variant is
 * shown, whether wave progress is separate for each level, and which world positions a wall
 * reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/enemy/Components.h"
#include "game/level/Level.h"
#include "game/level/LevelTemplate.h"
#include "game/level/Wall.h"
#include "game/level/WallAtLevelInit.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"

namespace {

using Modules::RP::Level::LevelTemplate;
using Modules::RP::Level::Wall;
using Modules::RP::Level::Components::Level;

struct Stage {
    Stage() { manager.CreateScene("Main", 1); }
    // A level root with `walls` wall variants, spawned into a new entity.
    int SpawnLevel(int walls) {
        Engine::SceneObject& root = manager.CreateObject("Level");
        auto& element = root.AddComponent<LevelTemplate>();
        for (int i = 0; i < walls; ++i) {
            Engine::SceneObject& variant = manager.CreateObject("Wall", &root);
            // The template's list and the stage's own list are filled in the same order, so entry
            // i of Shown describes wall i of the template.
            element._walls.push_back(variant.AddComponent<Wall>());
            variants.push_back(&variant);
        }
        element._config.Waves.resize(2);
        const int entity = world.NewEntity();
        element.Spawn(entity, world);
        return entity;
    }
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (Engine::SceneObject* v : variants) shown.push_back(v->ActiveSelf());
        return shown;
    }

    Engine::SceneManager manager;
    Ecs::World world;
    // Collects the walls of every level spawned on this stage, so Shown covers a single level only
    // if SpawnLevel was called once.
    std::vector<Engine::SceneObject*> variants;
};

struct LevelScene : ::testing::Test, Stage {};

TEST_F(LevelScene, OnlyTheCurrentWallLevelVariantIsShownOnSpawn) {
    struct Case {
        int wallLevel;
        std::vector<bool> shown;
    };
    // Wall levels count from 1: level 2 shows the variant at index 1. Level 0, and level 4 with
    // only three variants, match none, so all walls are hidden.
    for (const Case& c : {Case{2, {false, true, false}}, Case{1, {true, false, false}},
                          Case{4, {false, false, false}}, Case{0, {false, false, false}}}) {
        SCOPED_TRACE(c.wallLevel);
        // A separate stage for each case, because the list of variants and the spawned signal
        // would otherwise pile up.
        Stage scene;
        auto upgrades = std::make_shared<Modules::RP::Data::PlayerUpgrades>();
        upgrades->WallLevel = c.wallLevel;
        Ecs::Systems systems(scene.world);
        systems.Add<Modules::RP::WallAtLevelInit>();
        systems.Inject(upgrades);
        systems.Init();
        scene.SpawnLevel(3);
        systems.Run(); // no level spawned yet: untouched
        EXPECT_EQ(scene.Shown(), (std::vector<bool>{true, true, true}));
        // The system reacts to this signal, not to the level entity, which already existed during
        // the run above.
        scene.world.Add<Modules::LevelSpawner::LevelSpawnedSignal>(scene.world.NewEntity());
        systems.Run();
        EXPECT_EQ(scene.Shown(), c.shown);
    }
}

TEST_F(LevelScene, EachSpawnedLevelGetsItsOwnWaveCursor) {
    const int first = SpawnLevel(1);
    const int second = SpawnLevel(2);
    auto& firstBox = world.Get<Modules::RP::Enemy::Components::SpawnBox>(first);
    auto& secondBox = world.Get<Modules::RP::Enemy::Components::SpawnBox>(second);
    ASSERT_TRUE(firstBox.Config && secondBox.Config);
    // Only the first level takes a wave. If the two entities shared one configuration, the second
    // would also report one wave handed out.
    firstBox.Config->GetCurrentWave(false);
    EXPECT_EQ(firstBox.Config->HandedOutWaves(), 1);
    EXPECT_EQ(secondBox.Config->HandedOutWaves(), 0);
    EXPECT_EQ(world.Get<Level>(first).Walls.size(), 1u);
    EXPECT_EQ(world.Get<Level>(second).Walls.size(), 2u);
}

TEST_F(LevelScene, WallReportsWorldPlacesAndClimbEnd) {
    Engine::SceneObject& object = manager.CreateObject("Wall");
    object.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    Engine::SceneObject& end = manager.CreateObject("Top");
    end.GetTransform().SetPosition({0.0f, 5.0f, 1.0f});
    Wall& wall = object.AddComponent<Wall>();
    EXPECT_EQ(wall.GetClimbEndPosition(), glm::vec3(10.0f, 0.0f, 0.0f)) << "no end set: its own position";
    wall._endPosition = end.GetTransform();
    // Ladder places are offsets from the wall. With the wall at x = 10, the offsets -1 and 1
    // become world positions 9 and 11, the two ends of the path checked below.
    wall._ladderPlaces = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    EXPECT_EQ(wall.GetClimbEndPosition(), glm::vec3(0.0f, 5.0f, 1.0f));
    const Engine::BezierPath path = wall.GetLadderPlaces();
    EXPECT_EQ(path.GetPoint(0.0f), glm::vec3(9.0f, 0.0f, 0.0f));
    EXPECT_EQ(path.GetPoint(1.0f), glm::vec3(11.0f, 0.0f, 0.0f));
}

} // namespace
