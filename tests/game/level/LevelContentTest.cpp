// The level scene's types as content authors write them: a level template and a ladder template read
// through the registry, instantiated and spawned.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Registration.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/level/Level.h"
#include "game/level/Registration.h"
#include "levelspawner/Components.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/TempContentRoot.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Registration.h"
#include "platform/scene/SceneManager.h"
#include "view/Registration.h"
#include "view/ViewTemplate.h"

namespace {

// References name objects below the one carrying the component: "Spawn" is a child of the root,
// "Top" and "Barrel" are children of Wall 1, and "." is the carrying object itself. Wall 2 sets no
// fields, so a wall must also load with its defaults.
const char* kLevel = R"({
  "kind": "template", "name": "Level",
  "components": [
    {"type": "LevelTemplate",
     "_config": {"Waves": [{"EnemyTemplateRef": "templates/enemy", "SpawnCount": 2, "NextWaveWaitTime": 1},
                           {"EnemyTemplateRef": "templates/enemy", "SpawnCount": 3}]},
     "_surface": {"object": ".", "type": "NavMeshSurface"},
     "_spawnBox": {"object": "Spawn", "type": "BoxCollider"},
     "_walls": [{"object": "Wall 1", "type": "Wall"}, {"object": "Wall 2", "type": "Wall"}]},
    {"type": "NavMeshSurface"}
  ],
  "children": [
    {"name": "Spawn", "components": [{"type": "BoxCollider"}]},
    {"name": "Wall 1", "position": [0, 0, 2], "components": [
      {"type": "Wall", "_ladderPlaces": [[-5, 0, 0], [5, 0, 0]], "_endPosition": "Top",
       "_barrels": ["Barrel"]}],
     "children": [{"name": "Top", "position": [0, 4, 0]}, {"name": "Barrel", "active": false}]},
    {"name": "Wall 2", "components": [{"type": "Wall"}]}
  ]
})";

// The bar has no position of its own, so a height of 2.5 in the test can come only from the
// `_yOnWallLevel` table.
const char* kLadder = R"({
  "kind": "template", "name": "Ladder",
  "components": [{"type": "LadderTemplate", "_begin": ".", "_end": "Top",
                  "_progressBar": "Bar", "_yOnWallLevel": [1.5, 2.5, 3.5]}],
  "children": [{"name": "Top", "position": [0, 6, 0]}, {"name": "Bar"}]
})";

struct LevelContent : ::testing::Test {
    LevelContent() {
        manager.CreateScene("Main", 1);
        // The registry ties the type names in the JSON to C++ types, so registration comes before
        // any template is loaded.
        registry.Component<Engine::BoxCollider>("BoxCollider");
        registry.Component<Engine::NavMeshSurface>("NavMeshSurface");
        Engine::RegisterRenderTypes(registry);
        Modules::RP::Data::RegisterDataTypes(registry);
        Modules::ViewHub::RegisterViewTypes(registry);
        Modules::RP::Level::RegisterLevelSceneTypes(registry);
        root.Write("templates/level.json", kLevel);
        root.Write("templates/ladder.json", kLadder);
        // The waves in the level template refer to this address. No test spawns it.
        root.Write("templates/enemy.json", R"({"kind": "template", "name": "Enemy"})");
        content = std::make_unique<Engine::ContentDatabase>(root.Root(), registry);
        content->SetSceneManager(&manager);
    }
    // Members are destroyed in reverse order, so `manager` goes before `content`. Clearing the
    // pointer here keeps the database from holding the address of a destroyed manager.
    ~LevelContent() override { content->SetSceneManager(nullptr); }

    // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
    // recorded with EXPECT and returned as null. Callers assert on the result before using it.
    Engine::SceneObject* Spawn(const std::string& address, int entity) {
        auto loaded = content->LoadTemplate(address);
        EXPECT_NE(loaded, nullptr) << address;
        if (!loaded) return nullptr;
        Modules::ViewHub::ViewTemplate view(Engine::TemplateRef(loaded, address));
        return view.Allocate(entity, world);
    }

    TempContentRoot root;
    Engine::ComponentRegistry registry;
    std::unique_ptr<Engine::ContentDatabase> content;
    Engine::SceneManager manager;
    Ecs::World world;
};

TEST_F(LevelContent, LevelTemplateMakesSpawnAreaWallsAndSurface) {
    const int entity = world.NewEntity();
    Engine::SceneObject* level = Spawn("templates/level", entity);
    ASSERT_NE(level, nullptr);

    const auto& box = world.Get<Modules::RP::Enemy::Components::SpawnBox>(entity);
    ASSERT_TRUE(box.Config);
    // Two entries in "Waves" give 2, and spawning alone must not hand any of them out.
    EXPECT_EQ(box.Config->NumberOfWaves(false), 2);
    EXPECT_EQ(box.Config->HandedOutWaves(), 0);
    // Compares addresses: the box has to be the collider of this spawned instance, not merely an
    // equal one.
    EXPECT_EQ(box.Box.Get(), level->Find("Spawn")->GetComponent<Engine::BoxCollider>());

    const auto& record = world.Get<Modules::RP::Level::Components::Level>(entity);
    ASSERT_EQ(record.Walls.size(), 2u);
    EXPECT_EQ(record.Surface.Get(), level->GetComponent<Engine::NavMeshSurface>());
    Modules::RP::Level::Wall* first = record.Walls[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->GetSceneObject(), level->Find("Wall 1"));
    // World position: Wall 1 at (0, 0, 2) plus its child Top at (0, 4, 0).
    EXPECT_EQ(first->GetClimbEndPosition(), glm::vec3(0.0f, 4.0f, 2.0f));
    // Ladder places are written relative to the wall. Parameter 1 is the far end, so (5, 0, 0)
    // moved by the wall's (0, 0, 2) gives (5, 0, 2).
    EXPECT_EQ(first->GetLadderPlaces().GetPoint(1.0f), glm::vec3(5.0f, 0.0f, 2.0f));
    ASSERT_EQ(first->GetBarrels().size(), 1u);
    // The barrel is inactive in the template and must still be resolved.
    EXPECT_EQ(first->GetBarrels()[0].Get(), level->Find("Wall 1/Barrel"));
}

TEST_F(LevelContent, LadderTemplateReadsItsBarHeights) {
    const int entity = world.NewEntity();
    Engine::SceneObject* ladderObject = Spawn("templates/ladder", entity);
    ASSERT_NE(ladderObject, nullptr);
    auto& ladder = world.Get<Modules::RP::InteractionObject::Components::Ladder>(entity);
    EXPECT_EQ(ladder.BarYOnWallLevel, (std::vector<float>{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(ladder.End.Get(), &ladderObject->Find("Top")->GetTransform());
    // Wall levels count from 1, so level 2 picks the second height, 2.5.
    ladder.SetActiveProgressBar(true, 2);
    EXPECT_FLOAT_EQ(ladderObject->Find("Bar")->GetTransform().GetPosition().y, 2.5f);
    EXPECT_TRUE(world.Has<Modules::LevelSpawner::LevelEntityTag>(entity));
}

} // namespace
