/*
 * Drives scene loading through the same pieces a running game would use: a scene manager, a frame
 * loop, a content database and a loader attached to the loop. Requests made with `LoadScene` or
 * `LoadSceneAsync` take effect when the loop ticks, whereas `LoadSceneNow` returns the built scene
 * at once. The tests follow which scenes and objects survive each step, how references are
 * resolved across templates and assets, and what is left behind when a load fails.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "TempContentRoot.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

using namespace Engine;
using namespace ContentTest;

// A small game wired together for one test. Each instance has its own manager and database, so no
// scenes or loaded content carry over from one instance to another.
struct Game {
    explicit Game(const std::filesystem::path& root = SampleRoot()) : Content(root, Registry()) {
        Loader.Attach(FrameLoop);
    }
    // Names come in the manager's order. The persistent scene does not show up here, which is why
    // the tests expect just "App" although Services already lives in that scene.
    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> names;
        for (int i = 0; i < Manager.GetSceneCount(); ++i) names.push_back(Manager.GetSceneAt(i).GetName());
        return names;
    }

    // Declaration order matters: the loop is built from the manager, and the loader from both the
    // content and the manager, so those must be constructed first and destroyed last.
    SceneManager Manager;
    Loop FrameLoop{Manager};
    ContentDatabase Content;
    SceneLoader Loader{Content, Manager};
};

TEST(SceneLoader, ReplacingKeepsDontDestroyOnLoadObjectsAndAddingKeepsEverything) {
    Game game;
    Scene* app = game.Loader.LoadSceneNow(0);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetName(), "App");
    EXPECT_EQ(app->GetBuildIndex(), 0);
    const ObjectHandle services =
        game.Manager.GetPersistentScene().FindRoot("Services"); // moved in its Awake
    // Handles are kept rather than raw pointers because they can still be asked `IsAlive()` after
    // the object has been destroyed.
    const ObjectHandle splash = app->FindRoot("Splash");
    ASSERT_TRUE(services.IsAlive() && splash.IsAlive());

    // Replace: queued, applied at the start of the next frame.
    ASSERT_TRUE(game.Loader.LoadScene("Game"));
    // The request was accepted, but nothing changes until the tick below.
    EXPECT_EQ(game.LoadedScenes(), std::vector<std::string>{"App"});
    game.FrameLoop.Tick();
    EXPECT_EQ(game.LoadedScenes(), std::vector<std::string>{"Game"});
    EXPECT_TRUE(services.IsAlive());
    EXPECT_FALSE(splash.IsAlive());
    // Fetched anew by name, since `app` belongs to the scene that was just replaced.
    Scene& gameScene = *game.Manager.GetSceneByName("Game");
    EXPECT_EQ(gameScene.GetBuildIndex(), 1);
    EXPECT_EQ(game.Manager.GetActiveScene(), &gameScene);
    const ObjectHandle boss = gameScene.Find("Boss");
    ASSERT_TRUE(boss.IsAlive());

    // Add a level: both stay.
    ASSERT_TRUE(game.Loader.LoadScene("Level_1", LoadSceneMode::Additive));
    game.FrameLoop.Tick();
    EXPECT_EQ(game.LoadedScenes(), (std::vector<std::string>{"Game", "Level_1"}));
    Scene& level = *game.Manager.GetSceneByName("Level_1");
    // A level has no place among the numbered build scenes, unlike App (0) and Game (1), and so
    // reports -1.
    EXPECT_EQ(level.GetBuildIndex(), -1);
    // Adding a scene does not make it the active one.
    EXPECT_EQ(game.Manager.GetActiveScene(), &gameScene);
    const ObjectHandle arrow = level.FindRoot("StuckArrow");
    ASSERT_TRUE(arrow.IsAlive());
    EXPECT_EQ(arrow->GetLayer(), 9);

    // Unload the additive scene again.
    ASSERT_TRUE(game.Loader.UnloadScene("Level_1"));
    game.FrameLoop.Tick();
    EXPECT_EQ(game.LoadedScenes(), std::vector<std::string>{"Game"});
    EXPECT_FALSE(arrow.IsAlive());
    EXPECT_TRUE(boss.IsAlive());
    EXPECT_TRUE(services.IsAlive());
}

TEST(SceneLoader, SceneReferencesReachIntoTemplateInstancesAndAssets) {
    Game game;
    Scene* scene = game.Loader.LoadSceneNow("Game");
    ASSERT_NE(scene, nullptr);
    SceneObject* boss = scene->Find("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetTransform().GetLocalPosition(), glm::vec3(0, 0, 20));
    const Mover& world = *scene->Find("World")->GetComponent<Mover>();
    // Pointer comparison: the reference must reach the Head object inside this scene's own Boss,
    // not merely one of the same name.
    EXPECT_EQ(world._target.Get(), boss->Find("Body/Head"));
    EXPECT_EQ(world._health.Get(), boss->GetComponent<Health>());

    const Spawner& spawner = *scene->Find("Spawner")->GetComponent<Spawner>();
    ASSERT_EQ(spawner._prefabs.size(), 2u);
    EXPECT_EQ(spawner._prefabs[1].GetAddress(), "templates/arrow");
    ASSERT_EQ(spawner._providers.size(), 2u);
    // Both slots must be filled before they are dereferenced below.
    ASSERT_TRUE(spawner._providers[0] && spawner._providers[1]);
    // One list holds an asset in its first slot and a component in its second; both are used
    // through the same interface.
    EXPECT_EQ(spawner._providers[0]->ProviderName(), "Palette:config/palette");
    EXPECT_EQ(spawner._providers[1]->ProviderName(), "Component@Ground");
    ContentErrors errors;
    // The slot must refer to the asset that the database hands out for that address, not to a
    // separate copy.
    EXPECT_EQ(spawner._providers[0].GetAsset(), game.Content.LoadAsset("config/palette", errors));
}

TEST(SceneLoader, UnknownOrRefusedScenesChangeNothing) {
    TempContentRoot content;
    // Main gets index 0 and Broken index 1. In the broken scene the first object is valid and the
    // second names an unknown component type, so a loader that built objects as it read them would
    // leave "A" behind.
    content.Write("build.json", R"({"kind": "build", "scenes": [{"name": "Main", "scene": "scenes/main"},
                                                             {"name": "Broken", "scene": "scenes/broken"}]})");
    content.Write("scenes/main.json", R"({"kind": "scene", "objects": [{"name": "Keep"}]})");
    content.Write("scenes/broken.json", R"({"kind": "scene", "objects": [{"name": "A"},
                                           {"name": "B", "components": [{"type": "Nope"}]}]})");
    Game game(content.Root());
    ASSERT_NE(game.Loader.LoadSceneNow("Main"), nullptr);
    const int objects = game.Manager.GetObjectCount();

    Log::ScopedCapture capture;
    // These requests are refused when they are made, without waiting for a frame. The tick further
    // down shows that none of them was queued all the same.
    EXPECT_FALSE(game.Loader.LoadScene("Broken"));
    EXPECT_FALSE(game.Loader.LoadScene(7));
    EXPECT_FALSE(game.Loader.LoadScene("Elsewhere"));
    EXPECT_EQ(game.Loader.LoadSceneNow(1), nullptr);
    game.FrameLoop.Tick();
    EXPECT_EQ(game.LoadedScenes(), std::vector<std::string>{"Main"});
    EXPECT_EQ(game.Manager.GetObjectCount(), objects); // nothing half-built
    // Twice, because both `LoadScene("Broken")` and `LoadSceneNow(1)` try that scene and each
    // attempt reports the problem.
    EXPECT_EQ(capture.Count(R"(unknown component type "Nope")"), 2);
    EXPECT_EQ(capture.Count("no build scene with index 7 (the build lists 2 scenes)"), 1);
    EXPECT_EQ(capture.Count(R"(no scene or level named "Elsewhere")"), 1);
    EXPECT_FALSE(game.Loader.UnloadScene("Elsewhere"));
}

// Frames an asynchronous load takes, with the progress seen after each.
std::vector<float> RunAsync(Game& game, const std::string& name, LoadSceneMode mode, AsyncStatus& status) {
    const auto operation = game.Loader.LoadSceneAsync(name, mode);
    std::vector<float> progress;
    // The cap of 50 frames turns a load that never finishes into a failed status check in the
    // caller instead of an endless loop.
    for (int frame = 0; frame < 50 && !operation->IsDone(); ++frame) {
        // Checked before each tick, so the caller must pass a name that is not loaded yet.
        EXPECT_EQ(game.Manager.GetSceneByName(name), nullptr) << "built before the operation was done";
        game.FrameLoop.Tick();
        progress.push_back(operation->GetProgress());
    }
    status = operation->GetStatus();
    if (status == AsyncStatus::Succeeded) {
        EXPECT_EQ(operation->GetScene(), game.Manager.GetSceneByName(name));
    }
    return progress;
}

TEST(SceneLoader, AsyncLoadsReportProgressOverSeveralFrames) {
    Game game;
    ASSERT_NE(game.Loader.LoadSceneNow("App"), nullptr);
    AsyncStatus status = AsyncStatus::None;
    const std::vector<float> progress = RunAsync(game, "Game", LoadSceneMode::Single, status);
    EXPECT_EQ(status, AsyncStatus::Succeeded);
    ASSERT_GE(progress.size(), 3u) << "reading the scene and its template takes frames of their own";
    // Written as `i + 1 < size()` so that an empty list cannot wrap around. With three entries it
    // compares 0 with 1 and 1 with 2: progress rises strictly, and each value but the last lies
    // between 0 and 1.
    for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_GT(progress[i], 0.0f);
        EXPECT_LT(progress[i], 1.0f);
        EXPECT_LT(progress[i], progress[i + 1]);
    }
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(game.LoadedScenes(), std::vector<std::string>{"Game"});
    // Built whole before anything woke.
    EXPECT_TRUE(game.Manager.GetSceneByName("Game")->Find("Boss")->GetComponent<Mover>()->TargetSetAtAwake);

    // Deterministic: the same content takes the same frames, additively too.
    Game again;
    // `again` starts with a database that has loaded nothing, so its reads cost the same frames as
    // the first run's. The progress values are compared exactly, not within a tolerance.
    AsyncStatus againStatus = AsyncStatus::None;
    EXPECT_EQ(RunAsync(again, "Game", LoadSceneMode::Additive, againStatus), progress);
    EXPECT_EQ(againStatus, AsyncStatus::Succeeded);
}

TEST(SceneLoader, FailedAsyncLoadsAreDoneWithTheirErrors) {
    Game game;
    Log::ScopedCapture capture;
    const auto operation = game.Loader.LoadSceneAsync("Missing");
    // Even a name that does not exist is not reported as failed until a frame has run.
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 0.0f);
    game.FrameLoop.Tick();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetStatus(), AsyncStatus::Failed);
    // Progress reaches 1 on failure too; it means finished, not succeeded, so callers have to look
    // at the status.
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(operation->GetScene(), nullptr);
    ASSERT_EQ(operation->GetErrors().Count(), 1u);
    EXPECT_EQ(operation->GetErrors().Items()[0].Format(),
              R"(build.json: no scene or level named "Missing" in the build list)");
    // A failed operation must not stay in the loader's queue.
    EXPECT_EQ(game.Loader.GetPendingCount(), 0);
}

} // namespace
