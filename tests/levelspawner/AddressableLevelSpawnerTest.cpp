// The asset-loading level spawner inside a running frame: requests, the 0.3 s minimum, the loading
// view, level entity tagging, the removal of the previous level and failed loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelSpawnerStage.h"
#include "levels/LevelsCollectionAsset.h"
#include "levelspawner/AddressableLevelSpawner.h"
#include "platform/services/Application.h"

namespace {

using namespace Modules::LevelSpawner;
using LevelSpawnerTest::Stage;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Tests call Start with a list of addresses, request a level by its index in that list and tick
// until it is announced. The loading state is read straight from the components in the stage's
// world, and the captured log serves the tests of failed loads.
class AddressableSpawner : public ::testing::Test {
protected:
    void Start(std::vector<std::string> levels) {
        auto collection = std::make_shared<LevelsCollectionAsset>();
        collection->Levels = std::move(levels);
        stage.Start([&](LevelSpawnerProvider& provider) {
            provider._spawnerMode = LevelSpawnerMode::addresable;
            provider._levels = collection;
        });
        stage.Tick(); // the first frame: the clock starts
    }
    // Ticks until an asset entity is spawned that was not before (at most `limit` frames); the number
    // of frames ticked.
    int TickUntilSpawned(int limit = 40) {
        // Used in the failure message alone; the wait itself ends at the level announcement.
        const int before = stage.Count<AssetSpawnedTag>() - stage.Count<CleanEntityTag>();
        // Ticks before it looks, so an announcement from an earlier level is gone by the first
        // check and can't be taken for the new one.
        for (int frames = 1; frames <= limit; ++frames) {
            stage.Tick();
            if (stage.Count<LevelSpawnedSignal>() > 0) return frames;
        }
        ADD_FAILURE() << "no level spawned within " << limit << " frames (spawned before: " << before << ")";
        return limit;
    }
    // The asset entity of the load in progress (-1 when none).
    int LoadingAsset() {
        // A load in progress is an asset entity without the spawned tag. With several loads under
        // way this gives whichever the filter yields first, so the tests call it while one is
        // pending.
        for (int entity : stage.World().Filter<Ecs::Inc<AddressableLevelAsset>, Ecs::Exc<AssetSpawnedTag>>())
            return entity;
        return -1;
    }

    Stage stage;
    Engine::Log::ScopedCapture log;
};

TEST_F(AddressableSpawner, ALoadDoneEarlyIsInstantiatedInTheFirstFrameAfterTheMinimumWithTheBarDrivenByTime) {
    Start({"levels/first", "levels/second"});
    stage.Request(0);
    stage.Tick();
    const int asset = LoadingAsset();
    ASSERT_GE(asset, 0);
    // The component's own start time is the zero point for the checks below, so they measure from
    // the same moment as the spawner.
    const float start = stage.World().Get<AddressableLevelAsset>(asset).StartTime;
    EXPECT_THAT(stage.View->Calls, ElementsAre("Show"));

    // Filled frame by frame with what the bar should show, then compared with what the view
    // received.
    std::vector<float> expectedProgress;
    float previousElapsed = 0.0f;
    bool spawned = false;
    for (int frame = 0; frame < 40 && !spawned; ++frame) {
        stage.Tick();
        // At 20 frames per second this grows by about 0.05 s a frame, which moves the bar by 0.05
        // / 0.3, roughly 0.167. Six such steps come to 0.3 s, where float rounding decides whether
        // the minimum has passed, so the test follows the measured time and doesn't fix a frame
        // number.
        const float elapsed = stage.Now() - start;
        spawned = stage.World().Has<AssetSpawnedTag>(asset);
        if (spawned) {
            // Together the two checks pin the spawn to one frame: the time is past the minimum now
            // and was not in the frame before.
            EXPECT_GT(elapsed, AddressableLevelSpawner::MinLoadingTime);
            EXPECT_LE(previousElapsed, AddressableLevelSpawner::MinLoadingTime) << "spawned a frame late";
        } else {
            // With the asset already loaded, the minimum time is the only thing left to wait for,
            // which is the case this test is about.
            ASSERT_TRUE(stage.World().Get<AddressableLevelAsset>(asset).Handle.IsDone())
                << "the deterministic loader finishes a load in the frame after the request";
            expectedProgress.push_back(elapsed / AddressableLevelSpawner::MinLoadingTime);
        }
        previousElapsed = elapsed;
    }
    ASSERT_TRUE(spawned);
    ASSERT_GE(expectedProgress.size(), 4u) << "0.3 s at 20 frames per second";
    // The view gets one reading per waiting frame and none in the frame that spawns, since that
    // frame adds nothing to the expected list.
    ASSERT_EQ(stage.View->Progress.size(), expectedProgress.size());
    for (std::size_t i = 0; i < expectedProgress.size(); ++i) {
        EXPECT_NEAR(stage.View->Progress[i], expectedProgress[i], 1e-5f) << "frame " << i;
        EXPECT_LE(stage.View->Progress[i], 1.0f);
    }
    EXPECT_THAT(stage.View->Calls, ElementsAre("Show", "Hide"));

    // The root's own entity, then one per active, enabled view element (the root's and Gate's); the
    // inactive and the disabled elements stay plain objects.
    EXPECT_THAT(stage.LevelObjectNames(), ElementsAre("First", "First", "Gate"));
    EXPECT_EQ(stage.Count<LevelEntityTag>(), 3);
    EXPECT_TRUE(stage.World().Has<LevelSpawnedSignal>(asset)) << "announced on the asset entity";
    EXPECT_EQ(stage.Count<CleanEntityTag>(), 0) << "the first level marks nothing";
    EXPECT_EQ(stage.RootsNamed("First"), 1);

    stage.Tick();
    EXPECT_EQ(stage.Count<LevelSpawnedSignal>(), 0) << "the announcement lives one frame cycle";
    EXPECT_EQ(stage.Count<SpawnLevelSignal>(), 0);
    EXPECT_EQ(stage.RootsNamed("First"), 1);
}

TEST_F(AddressableSpawner, ThePreviousLevelIsRemovedAndReleasedOnlyInTheFrameTheNextOneSpawns) {
    Start({"levels/first", "levels/second"});
    stage.Request(0);
    TickUntilSpawned();
    stage.Tick();
    int firstAsset = -1;
    for (int entity : stage.World().Filter<Ecs::Inc<AddressableLevelAsset, AssetSpawnedTag>>())
        firstAsset = entity;
    ASSERT_GE(firstAsset, 0);
    // A copy of the handle, kept so that its validity can still be asked after the component that
    // held it is gone.
    const Engine::AssetHandle firstHandle = stage.World().Get<AddressableLevelAsset>(firstAsset).Handle;
    ASSERT_TRUE(firstHandle.IsValid());

    stage.Request(1);
    stage.Tick();
    EXPECT_EQ(stage.Count<CleanEntityTag>(), 4) << "the three level entities and the asset entity are marked";
    // The checks come before the tick, so they cover each frame up to the one that announces the
    // next level. That last frame ends the loop, and the checks below expect the swap to be
    // complete in it.
    for (int frame = 0; frame < 40 && stage.Count<LevelSpawnedSignal>() == 0; ++frame) {
        EXPECT_EQ(stage.RootsNamed("First"), 1) << "still shown while the next level loads";
        EXPECT_THAT(stage.LevelObjectNames(), ElementsAre("First", "First", "Gate"));
        stage.Tick();
    }
    ASSERT_EQ(stage.Count<LevelSpawnedSignal>(), 1);
    EXPECT_THAT(stage.LevelObjectNames(), UnorderedElementsAre("Second", "Second", "Gate"));
    EXPECT_EQ(stage.Count<CleanEntityTag>(), 0);
    EXPECT_EQ(stage.Count<AddressableLevelAsset>(), 1);
    // Doesn't ask for the entity number to be dead, only that it no longer carries the first
    // level's load. Each condition guards the next, as Get is reached only for a living entity
    // that has the component.
    EXPECT_FALSE(stage.World().IsAlive(firstAsset) && stage.World().Has<AddressableLevelAsset>(firstAsset) &&
                 stage.World().Get<AddressableLevelAsset>(firstAsset).TargetAddres == "levels/first");
    EXPECT_FALSE(firstHandle.IsValid()) << "the previous level's load was released";
    EXPECT_EQ(stage.RootsNamed("First"), 0) << "its scene objects were destroyed with the frame";
    EXPECT_EQ(stage.RootsNamed("Second"), 1);
}

TEST_F(AddressableSpawner, TwoRequestsInOneFrameStartOneLoadForTheLastOne) {
    Start({"levels/first", "levels/second"});
    stage.Request(0);
    stage.Request(1);
    stage.Tick();
    // Unlike the additive spawner, this one answers both requests with a single load and a single
    // Show, and the later request wins.
    ASSERT_EQ(stage.Count<AddressableLevelAsset>(), 1);
    EXPECT_EQ(stage.World().Get<AddressableLevelAsset>(LoadingAsset()).TargetAddres, "levels/second");
    EXPECT_THAT(stage.View->Calls, ElementsAre("Show"));
    TickUntilSpawned();
    // Three more frames give a load of the first level the chance to appear, should one have been
    // started after all.
    stage.Tick(3);
    EXPECT_EQ(stage.RootsNamed("First"), 0);
    EXPECT_EQ(stage.RootsNamed("Second"), 1);
}

TEST_F(AddressableSpawner, ARequestDuringALoadKeepsBothLoadsAndCleansOnlyTheLevelShownBefore) {
    Start({"levels/first", "levels/second", "levels/third"});
    stage.Request(0);
    TickUntilSpawned();
    stage.Request(1);
    stage.Tick();
    stage.Request(2); // the second level is still loading
    stage.Tick();
    // The first level's asset is shown while the second and third are loading. The four marks are
    // the first level's three entities and its asset; the second had nothing spawned when the
    // third was requested, so it stays unmarked and will remain beside it.
    ASSERT_EQ(stage.Count<AddressableLevelAsset>(), 3);
    EXPECT_EQ(stage.Count<CleanEntityTag>(), 4) << "only the first level's entities and asset";

    // Twenty frames of 0.05 s make one second, well past the 0.3 s minimum of both loads.
    stage.Tick(20);
    EXPECT_EQ(stage.RootsNamed("First"), 0);
    EXPECT_EQ(stage.RootsNamed("Second"), 1) << "a level requested during a load is never marked";
    EXPECT_EQ(stage.RootsNamed("Third"), 1);
    EXPECT_EQ(stage.Count<AddressableLevelAsset>(), 2);
    EXPECT_EQ(stage.Count<AssetSpawnedTag>(), 2);
    // The entities of the second and third levels together, three for each.
    EXPECT_EQ(stage.Count<LevelEntityTag>(), 6);
}

struct FailedLoadCase {
    std::string Name;
    std::string Address;
};

class AddressableSpawnerFailure : public AddressableSpawner,
                                  public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(AddressableSpawnerFailure, IsLoggedOnceRecordedAndNeverSpawnsWhileTheShownLevelStays) {
    const std::string address = GetParam().Address;
    // The failure record belongs to the whole process, not to the stage. Without clearing it,
    // failures from earlier cases would be counted below.
    Engine::Application::ClearLoadFailures();
    Start({"levels/first", address});
    stage.Request(0);
    TickUntilSpawned();
    stage.Tick();

    stage.Request(1);
    stage.Tick();
    const int asset = LoadingAsset();
    ASSERT_GE(asset, 0);
    // Compared in full, with colour tags and trailing line breaks, so a change to the logged text
    // has to be made here as well.
    const std::string message = "<color=darkblue>LevelSpawner:</color> Addresables load operation failed "
                                "<color=red>FailedAdress: " +
                                address + "</color>\nLOOK AT: content/FORMAT.md#templates \n\n";
    // Shows that the failed state was there to be seen in at least ten frames. Only then does a
    // single log entry prove that the message isn't repeated per frame.
    int failedFrames = 0;
    for (int frame = 0; frame < 15; ++frame) {
        stage.Tick();
        if (stage.World().Get<AddressableLevelAsset>(asset).Handle.GetStatus() == Engine::AsyncStatus::Failed)
            ++failedFrames;
        EXPECT_EQ(stage.Count<LevelSpawnedSignal>(), 0);
    }
    ASSERT_GE(failedFrames, 10);
    int logged = 0;
    for (const Engine::Log::Entry& entry : log.Entries())
        if (entry.message == message) ++logged;
    EXPECT_EQ(logged, 1) << "once, not in each of the " << failedFrames << " frames it is seen failed";
    EXPECT_EQ(Engine::Application::LoadFailureCount(), 1);
    EXPECT_NE(Engine::Application::FirstLoadFailure().find(address), std::string::npos);
    EXPECT_EQ(log.Count("AssetLoader: template \"" + address + "\" cannot be loaded"), 1)
        << "the content error is reported once";
    EXPECT_EQ(log.Count(address + ": "), 1) << "with the reason, naming the address";
    // Matters for the addresses that lead out of the content folder: no root object of this name
    // may turn up.
    EXPECT_EQ(stage.RootsNamed("Stolen"), 0);

    EXPECT_EQ(stage.RootsNamed("First"), 1);
    EXPECT_THAT(stage.LevelObjectNames(), ElementsAre("First", "First", "Gate"));
    EXPECT_EQ(stage.View->Calls.back(), "Show") << "the loading view stays shown";
}

// Every address must end in the same way, whether nothing is there or it points outside the
// content folder. In "levels/../../outside/stolen" the first ".." only cancels "levels" and the
// second one leaves the folder, so a check of how the address begins would not catch it.
INSTANTIATE_TEST_SUITE_P(Addresses, AddressableSpawnerFailure,
                         ::testing::Values(FailedLoadCase{"Missing", "levels/missing"},
                                           FailedLoadCase{"LeavesTheContentFolder", "../outside/stolen"},
                                           FailedLoadCase{"ClimbsOutThroughAFolder",
                                                          "levels/../../outside/stolen"},
                                           FailedLoadCase{"Absolute", "/tmp/stolen"},
                                           FailedLoadCase{"LinkOutOfTheContentFolder", "levels/escape"}),
                         [](const auto& info) { return info.param.Name; });

} // namespace
