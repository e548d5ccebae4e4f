#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/App.h"
#include "app/lib/Runtime.h"
#include "core/container/MonoContainer.h"
#include "core/ecs/EcsStartup.h"
#include "platform/scene/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace {

using Modules::Root::ContainerComponentModel::AppContainer;
using Modules::Root::ECS::EcsStartup;

App::RunOptions Options(int firstScene = 0) {
    App::RunOptions options;
    options.ContentRoot = std::string(RAMPART_SOURCE_DIR) + "/content";
    options.InMemoryStore = true;
    options.FirstScene = firstScene;
    return options;
}

EcsStartup* FindStartup(App::Runtime& runtime) { return runtime.GetScenes().FindObjectOfType<EcsStartup>(); }

TEST(App, BootsTheAppSceneAndOpensTheGameScene089SecondsLater) {
    App::Runtime runtime(Options());
    ASSERT_TRUE(runtime.Boot());
    ASSERT_NE(AppContainer::Instance(), nullptr);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Engine::Application::VSyncCount(), 0);

    runtime.Frames(53); // 0.883 s: not yet
    EXPECT_EQ(runtime.GetScenes().GetSceneByName("Game"), nullptr);
    runtime.Frames(3);
    ASSERT_NE(runtime.GetScenes().GetSceneByName("Game"), nullptr);
    EXPECT_EQ(runtime.GetScenes().GetSceneByName("App"), nullptr) << "the game scene replaces the app scene";
    EXPECT_NE(AppContainer::Instance(), nullptr) << "the application container survives the scene load";

    EcsStartup* startup = FindStartup(runtime);
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(startup->GetSystems(), nullptr);
    const auto groups = startup->GetSystems()->Describe();
    EXPECT_NE(std::find(groups.begin(), groups.end(), "group GWGame"), groups.end());
    runtime.Frames(10);
    EXPECT_GT(startup->GetTimeService()->Time, 1.0f);
}

TEST(App, GameSceneWithoutAppContainerWarnsOnceAndLoadsTheFirstScene) {
    Engine::Log::ScopedCapture log;
    const int vibrations = Engine::Handheld::VibrateCount();
    App::Runtime runtime(Options(1));
    ASSERT_TRUE(runtime.Boot());
    EXPECT_EQ(log.Count("App container not initialized, resolved via init scene load"), 1);
    EXPECT_EQ(Engine::Handheld::VibrateCount(), vibrations + 1);
    EcsStartup* startup = FindStartup(runtime);
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(startup->GetSystems(), nullptr) << "the rest of the frame group still runs";

    runtime.Frame();
    EXPECT_NE(runtime.GetScenes().GetSceneByName("App"), nullptr);
    runtime.Frames(60);
    ASSERT_NE(runtime.GetScenes().GetSceneByName("Game"), nullptr);
    EXPECT_EQ(log.Count("App container not initialized"), 1) << "the second game scene finds the container";
}

int RunArgs(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return App::Run(static_cast<int>(argv.size()), argv.data());
}

TEST(App, ValidateReportsEveryErrorOfABrokenFolder) {
    testing::internal::CaptureStdout();
    const int code = RunArgs({"rampart", "validate", "--content", std::string(RAMPART_SOURCE_DIR) + "/tests/app/data/broken"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    for (const char* expected : {"scenes/missing", "/objects/0/components/0/_monoInstallers/0", "4294967297",
                                 "NoSuchComponent"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
}

TEST(App, ValidatesTheShippedContent) {
    testing::internal::CaptureStdout();
    const int code = RunArgs({"rampart", "validate", "--content", std::string(RAMPART_SOURCE_DIR) + "/content"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
}

TEST(App, BadCommandLinesExitWithTwo) {
    struct Case {
        std::vector<std::string> Args;
        int Code;
    };
    const Case cases[] = {
        {{"rampart", "--no-such-flag"}, 2},
        {{"rampart", "--headless", "--frames", "-3"}, 2},
        {{"rampart", "--headless", "--frames", "abc"}, 2},
        {{"rampart", "--headless", "--frames", "5", "--seconds", "1"}, 2},
        {{"rampart", "--headless", "--frames", "5184001"}, 2},
        {{"rampart", "--headless", "--frames", "3000000000"}, 2},
        {{"rampart", "--headless", "--seconds", "4e7"}, 2},
        {{"rampart", "--headless", "--seconds", "86400.5"}, 2},
        {{"rampart", "--headless", "--seconds", "nan"}, 2},
        {{"rampart", "--headless", "--seconds", "-inf"}, 2},
        {{"rampart", "--headless", "--seconds", "1s"}, 2},
        {{"rampart", "--seconds", "inf"}, 2},
        {{"rampart", "--help"}, 0},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = RunArgs(c.Args);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.Code) << c.Args.back();
    }
}

} // namespace
