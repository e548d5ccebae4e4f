// The additive-scene level spawner inside a running frame: the pause, the unload of the previous
// level scene, the load of the next, the progress shares, the active scene and the level entities.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelSpawnerStage.h"
#include "levels/AdditiveSceneModeSpawnConfigAsset.h"
#include "levelspawner/AdditiveSceneLoadOperation.h"

namespace {

using namespace Modules::LevelSpawner;
using namespace Modules::LevelSpawner::AdditiveSceneMode;
using LevelSpawnerTest::Stage;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Tests call Start, then Request, then tick until the level is announced. ActiveScenes gathers one
// name per frame ticked by TickUntilSpawned, so a test can judge the whole change and not just its
// end; it has to be cleared before a second change is judged.
class AdditiveSpawner : public ::testing::Test {
protected:
    void Start(SceneSwitchMode mode, std::vector<std::string> scenes = {"LevelA", "LevelB"}) {
        auto config = std::make_shared<AdditiveSceneModeSpawnConfigAsset>();
        config->SceneNames = std::move(scenes);
        config->SwitchMode = mode;
        stage.Start([&](LevelSpawnerProvider& provider) {
            provider._spawnerMode = LevelSpawnerMode::sceneAdditive;
            provider._additiveSceneSpawnerConfig = config;
        });
        // One frame runs before the first request, so the spawner is already up when a test makes
        // it.
        stage.Tick();
    }
    // Ticks until a level is announced (at most `limit` frames), noting the active scene each frame.
    void TickUntilSpawned(int limit = 60) {
        // The announcement lasts one frame cycle, so it is looked for after every single tick.
        // Ticking first also means that one left over from an earlier level doesn't end the wait.
        // Running out of frames records a failure but doesn't stop the test.
        for (int frame = 0; frame < limit; ++frame) {
            stage.Tick();
            Engine::Scene* active = stage.Scenes.GetActiveScene();
            ActiveScenes.push_back(active ? active->GetName() : "");
            if (stage.Count<LevelSpawnedSignal>() > 0) return;
        }
        ADD_FAILURE() << "no level announced within " << limit << " frames";
    }
    bool Loaded(const std::string& scene) const { return stage.Scenes.GetSceneByName(scene) != nullptr; }
    std::vector<std::string> LevelEntityObjects() { return stage.LevelObjectNames(); }

    Stage stage;
    Engine::Log::ScopedCapture log;
    std::vector<std::string> ActiveScenes;
};

TEST_F(AdditiveSpawner, FirstLevelSkipsTheUnloadAndSpawnsTheSceneViewElements) {
    Start(SceneSwitchMode::KeepMainSceneAsActive);
    stage.Request(0);
    stage.Tick();
    EXPECT_EQ(stage.Count<AdditiveSceneLoadOperation>(), 1);
    EXPECT_THAT(stage.View->Calls, ElementsAre("Show"));
    TickUntilSpawned();

    EXPECT_TRUE(Loaded("LevelA"));
    EXPECT_EQ(stage.Count<AdditiveSceneLoadOperation>(), 0) << "the operation's entity is gone";
    EXPECT_THAT(LevelEntityObjects(), ElementsAre("AWall", "Tower", "ASpawn"));
    EXPECT_THAT(stage.View->Calls, ElementsAre("Show", "Hide"));
    // The time share, then straight to the load share: nothing between 0.2 and 0.5.
    for (float p : stage.View->Progress) EXPECT_TRUE(p <= 0.2f + 1e-6f || p >= 0.5f) << p;
    // Makes sure the load share was reached at all; the loop above would also pass if the bar had
    // stopped at 0.2.
    EXPECT_GT(stage.View->Progress.back(), 0.5f - 1e-6f);
    for (const std::string& active : ActiveScenes) EXPECT_EQ(active, "Main");

    stage.Tick();
    EXPECT_EQ(stage.Count<LevelSpawnedSignal>(), 0) << "the announcement lives one frame cycle";
}

// ActiveAfterLoad is the active scene after the first level; the test works out the name for the
// second level itself.
struct SwitchCase {
    std::string Name;
    SceneSwitchMode Mode;
    std::string ActiveAfterLoad;
};

class AdditiveSpawnerSwitch : public AdditiveSpawner, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AdditiveSpawnerSwitch, NextLevelUnloadsThePreviousSceneWithAMonotoneBarAndSetsTheActiveScene) {
    Start(GetParam().Mode);
    stage.Request(0);
    TickUntilSpawned();
    EXPECT_EQ(stage.Scenes.GetActiveScene()->GetName(), GetParam().ActiveAfterLoad);
    // Lets the first level's announcement expire. The recorded progress and scene names are then
    // dropped, so the checks below see the second change alone.
    stage.Tick();
    stage.View->Progress.clear();
    ActiveScenes.clear();

    stage.Request(1);
    stage.Tick();
    // Both flags record states that last only some frames in the middle of the change. Without
    // them the test would also pass if such a state never occurred.
    bool sawUnloadShare = false;
    bool sawEntitiesClearedWhileAStillLoaded = false;
    for (int frame = 0; frame < 60 && stage.Count<LevelSpawnedSignal>() == 0; ++frame) {
        stage.Tick();
        ActiveScenes.push_back(stage.Scenes.GetActiveScene()->GetName());
        // This holds from the removal of the old level's entities until its scene is gone. In the
        // mode that activates level scenes, Main must have taken over by then, since LevelA is
        // about to disappear.
        if (stage.Count<LevelEntityTag>() == 0 && Loaded("LevelA")) {
            sawEntitiesClearedWhileAStillLoaded = true;
            if (GetParam().Mode == SceneSwitchMode::SetLevelSceneAsActive) {
                EXPECT_EQ(ActiveScenes.back(), "Main") << "the main scene is active while the level unloads";
            }
        }
    }
    ASSERT_EQ(stage.Count<LevelSpawnedSignal>(), 1);
    EXPECT_TRUE(sawEntitiesClearedWhileAStillLoaded)
        << "entities go at the end of the pause, before the unload";
    EXPECT_FALSE(Loaded("LevelA"));
    EXPECT_TRUE(Loaded("LevelB"));
    EXPECT_EQ(stage.RootsNamed("AWall"), 0);
    EXPECT_THAT(LevelEntityObjects(), ElementsAre("BWall", "Tower", "BSpawn"));
    EXPECT_EQ(stage.Scenes.GetActiveScene()->GetName(),
              GetParam().Mode == SceneSwitchMode::SetLevelSceneAsActive ? "LevelB" : "Main");

    const std::vector<float>& progress = stage.View->Progress;
    ASSERT_FALSE(progress.empty());
    // Starts at 1 because each reading is compared with the one before it. The tolerance of 1e-6
    // absorbs float rounding.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1] - 1e-6f) << "the bar never moves back (frame " << i << ")";
    for (float p : progress) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
        // The unload owns the range from 0.2 up to but not including 0.5: a reading of 0.35 sets
        // the flag, while 0.5 already belongs to the load.
        if (p >= 0.2f - 1e-6f && p < 0.5f) sawUnloadShare = true;
    }
    EXPECT_TRUE(sawUnloadShare) << "the unload has its share of the bar";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AdditiveSpawnerSwitch,
    ::testing::Values(SwitchCase{"KeepMain", SceneSwitchMode::KeepMainSceneAsActive, "Main"},
                      SwitchCase{"LevelActive", SceneSwitchMode::SetLevelSceneAsActive, "LevelA"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(AdditiveSpawner, TwoRequestsInOneFrameStartTwoOperations) {
    Start(SceneSwitchMode::KeepMainSceneAsActive);
    stage.Request(0);
    stage.Request(1);
    stage.Tick();
    // Requests are not merged here: each one gets its own operation entity and its own Show call.
    ASSERT_EQ(stage.Count<AdditiveSceneLoadOperation>(), 2);
    // Collected first and compared without regard to order, so the test doesn't depend on how the
    // filter walks the entities.
    std::vector<std::string> targets;
    for (int entity : stage.World().Filter<Ecs::Inc<AdditiveSceneLoadOperation>>())
        targets.push_back(stage.World().Get<AdditiveSceneLoadOperation>(entity).TargetSceneName);
    EXPECT_THAT(targets, UnorderedElementsAre("LevelA", "LevelB"));
    EXPECT_THAT(stage.View->Calls, ElementsAre("Show", "Show"));
}

TEST_F(AdditiveSpawner, AnUnknownSceneKeepsTheLevelChangeWaitingWithoutACrash) {
    Start(SceneSwitchMode::SetLevelSceneAsActive, {"LevelA", "NoSuchLevel"});
    stage.Request(0);
    TickUntilSpawned();
    stage.Tick();
    stage.Request(1);
    stage.Tick(30);
    // An announcement made and removed within the 30 frames would escape this check; the operation
    // that still exists is what shows that the change never finished.
    EXPECT_EQ(stage.Count<LevelSpawnedSignal>(), 0);
    EXPECT_EQ(stage.Count<AdditiveSceneLoadOperation>(), 1) << "still waiting";
    EXPECT_EQ(stage.View->Calls.back(), "Show");
    EXPECT_GE(log.Count("NoSuchLevel"), 1) << "the scene loader names the scene it cannot load";
    // LevelA had been the active scene in this mode. Main took over for the unload and keeps the
    // role, because no new level scene arrived to replace it.
    EXPECT_EQ(stage.Scenes.GetActiveScene()->GetName(), "Main");
}

} // namespace
