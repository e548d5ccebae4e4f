/*
 * Checks that templates can be requested without waiting and are handed over later through a
 * handle. A request returns a pending handle at once, and the result or the errors appear in it
 * only when the loader is updated, either directly or by a loop it is attached to. Copies of a
 * handle share one request, so releasing one of them ends them all. With the default timing one
 * update finishes the load, while background timing may need many.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ContentTestTypes.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

using namespace Engine;
using namespace ContentTest;

// Follows one handle through its whole life: pending, succeeded, used, then released.
TEST(AssetLoader, LoadsTemplatesOffTheMainThreadAndFinishesInUpdate) {
    ContentDatabase content(SampleRoot(), Registry());
    SceneManager manager;
    manager.CreateScene("Main");
    AssetLoader loader(content);
    const int madeBefore = GameConfig::Made;

    AssetHandle handle = loader.LoadTemplateAsync("templates/enemy");
    EXPECT_TRUE(handle.IsValid());
    // Stays false until Update, however quickly the reading itself goes, so these checks do not
    // depend on thread timing.
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.GetStatus(), AsyncStatus::None);
    EXPECT_EQ(handle.GetPercentComplete(), 0.0f);
    EXPECT_EQ(handle.GetResult(), nullptr);
    EXPECT_EQ(GameConfig::Made, madeBefore); // assets are objects: made on the main thread only
    EXPECT_EQ(loader.GetPendingCount(), 1);

    loader.Update();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.GetStatus(), AsyncStatus::Succeeded);
    EXPECT_EQ(handle.GetPercentComplete(), 1.0f);
    ASSERT_NE(handle.GetResult(), nullptr);
    EXPECT_EQ(handle.GetResult()->GetAddress(), "templates/enemy");
    // The enemy template refers to config/game, so finishing the template also makes that asset,
    // once.
    EXPECT_EQ(GameConfig::Made, madeBefore + 1);
    EXPECT_EQ(loader.GetPendingCount(), 0);
    ContentErrors errors;
    EXPECT_EQ(handle.GetResult(), content.LoadTemplate("templates/enemy", errors)); // the same, cached

    SceneObject* enemy = Instantiate(manager, *handle.GetResult());
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetComponent<Mover>()->_config, content.LoadAsset("config/game", errors));

    AssetHandle copy = handle;
    // Comes after the last use of the result, because GetResult gives null from here on, for the
    // copy as well.
    loader.Release(handle);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(copy.GetStatus(), AsyncStatus::None);
    EXPECT_FALSE(copy.IsDone());
    EXPECT_EQ(copy.GetResult(), nullptr);
}

TEST(AssetLoader, FailedLoadsAreDoneWithTheirErrors) {
    ContentDatabase content(SampleRoot(), Registry());
    SceneManager manager;
    Loop loop(manager);
    AssetLoader loader(content);
    // From here the loop's Tick updates the loader, so this test never calls Update itself.
    loader.Attach(loop);
    // Has to be in place before the tick, which is when the failure is logged.
    Log::ScopedCapture capture;

    AssetHandle missing = loader.LoadTemplateAsync("templates/none");
    AssetHandle wrongKind = loader.LoadTemplateAsync("config/game");
    loop.Tick();
    for (const AssetHandle* handle : {&missing, &wrongKind}) {
        SCOPED_TRACE(handle->GetAddress());
        EXPECT_TRUE(handle->IsDone());
        EXPECT_EQ(handle->GetStatus(), AsyncStatus::Failed);
        // A failed load also ends at 1, so progress alone does not tell success from failure.
        EXPECT_EQ(handle->GetPercentComplete(), 1.0f);
        EXPECT_EQ(handle->GetResult(), nullptr);
        EXPECT_FALSE(handle->GetErrors().Empty());
    }
    EXPECT_NE(missing.GetErrors().Format().find("no content document at"), std::string::npos);
    EXPECT_EQ(wrongKind.GetErrors().Format(),
              "config/game.json:/kind: expected a template document, got kind \"asset\"\n");
    EXPECT_EQ(capture.Count(R"(AssetLoader: template "templates/none" cannot be loaded)"), 1);
}

TEST(AssetLoader, BackgroundTimingNeverWaitsButGetsThere) {
    ContentDatabase content(SampleRoot(), Registry());
    AssetLoader loader(content, LoadTiming::Background);
    AssetHandle handle = loader.LoadTemplateAsync("templates/arrow");
    AssetHandle released = loader.LoadTemplateAsync("templates/shield");
    // Releasing a request that has not finished takes it out of the pending count, leaving one of
    // the two.
    loader.Release(released);
    EXPECT_EQ(loader.GetPendingCount(), 1);
    // Bounds the polling: if the load never finishes, the loop ends after ten seconds and the
    // assertion below fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!handle.IsDone() && std::chrono::steady_clock::now() < deadline) {
        loader.Update();
        const float percent = handle.GetPercentComplete();
        // Progress moves in steps, with 0.5 as the only value between waiting and done.
        EXPECT_TRUE(percent == 0.0f || percent == 0.5f || percent == 1.0f) << percent;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.GetStatus(), AsyncStatus::Succeeded);
    EXPECT_EQ(handle.GetResult()->GetName(), "arrow");
}

} // namespace
