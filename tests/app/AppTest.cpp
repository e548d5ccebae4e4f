/*
 * Exercises the whole application in two ways. Some tests step an App::Runtime frame by frame and
 * look into its scenes; the others call App::Run with a command line and check the exit code, the
 * printed text or the dumped state. Options and RunArgs prepare these two routes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// The in-memory store keeps a test from reading or leaving saved progress. Scene 0 is the normal
// start through the app scene; 1 starts directly in the game scene.
App::RunOptions Options(int firstScene = 0) {
    App::RunOptions options;
    options.ContentRoot = std::string(RAMPART_SOURCE_DIR) + "/content";
    options.InMemoryStore = true;
    options.FirstScene = firstScene;
    return options;
}

// Searches the loaded scenes afresh, so call it again after a scene change; the tests assert the
// result before using it.
EcsStartup* FindStartup(App::Runtime& runtime) { return runtime.GetScenes().FindObjectOfType<EcsStartup>(); }

TEST(App, BootsTheAppSceneAndOpensTheGameScene089SecondsLater) {
    App::Runtime runtime(Options());
    ASSERT_TRUE(runtime.Boot());
    ASSERT_NE(AppContainer::Instance(), nullptr);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Engine::Application::VSyncCount(), 0);

    runtime.Frames(53); // 0.883 s: not yet
    EXPECT_EQ(runtime.GetScenes().GetSceneByName("Game"), nullptr);
    // At 60 frames a second 0.89 s is 53.4 frames, so the delay ends in frame 54. Stopping at 56
    // leaves two frames for the scene change.
    runtime.Frames(3);
    ASSERT_NE(runtime.GetScenes().GetSceneByName("Game"), nullptr);
    EXPECT_EQ(runtime.GetScenes().GetSceneByName("App"), nullptr) << "the game scene replaces the app scene";
    EXPECT_NE(AppContainer::Instance(), nullptr) << "the application container survives the scene load";

    EcsStartup* startup = FindStartup(runtime);
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(startup->GetSystems(), nullptr);
    // Describe gives the schedule as text lines, so the group is looked up by its exact line.
    const auto groups = startup->GetSystems()->Describe();
    EXPECT_NE(std::find(groups.begin(), groups.end(), "group GWGame"), groups.end());
    runtime.Frames(10);
    // 66 frames have run, about 1.1 s, but only some ten of them in the game scene. The check
    // therefore needs a clock that does not restart with the scene.
    EXPECT_GT(startup->GetTimeService()->Time, 1.0f);
}

TEST(App, GameSceneWithoutAppContainerWarnsOnceAndLoadsTheFirstScene) {
    // Created before Boot, because the warning is logged while booting.
    Engine::Log::ScopedCapture log;
    // The counter runs on across tests, so the check is for one more than this value.
    const int vibrations = Engine::Handheld::VibrateCount();
    App::Runtime runtime(Options(1));
    ASSERT_TRUE(runtime.Boot());
    EXPECT_EQ(log.Count("App container not initialized, resolved via init scene load"), 1);
    EXPECT_EQ(Engine::Handheld::VibrateCount(), vibrations + 1);
    EcsStartup* startup = FindStartup(runtime);
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(startup->GetSystems(), nullptr) << "the rest of the frame group still runs";

    // The app scene is expected one frame after the boot, not during it.
    runtime.Frame();
    EXPECT_NE(runtime.GetScenes().GetSceneByName("App"), nullptr);
    // One second is longer than the 0.89 s the app scene waits before it opens the game scene
    // again.
    runtime.Frames(60);
    ASSERT_NE(runtime.GetScenes().GetSceneByName("Game"), nullptr);
    EXPECT_EQ(log.Count("App container not initialized"), 1) << "the second game scene finds the container";
}

// Calls App::Run as a process start would. The strings are taken by value because argv needs
// writable characters, and `argv` points into them, so `args` must outlive the call.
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
    // One run has to mention all four, so validation must carry on after the first error it finds.
    for (const char* expected : {"scenes/missing", "/objects/0/components/0/_monoInstallers/0", "4294967297",
                                 "NoSuchComponent"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
}

TEST(App, ValidatesTheShippedContent) {
    testing::internal::CaptureStdout();
    // Runs against the real content folder, so a broken reference there fails this test; the
    // validator's output is attached to the failure.
    const int code = RunArgs({"rampart", "validate", "--content", std::string(RAMPART_SOURCE_DIR) + "/content"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
}

TEST(App, BadCommandLinesExitWithTwo) {
    struct Case {
        std::vector<std::string> Args;
        int Code;
    };
    // 86400 s at 60 frames a second is 5184000 frames, so 5184001 and 86400.5 are both just above
    // a day. 3000000000 does not fit a signed 32-bit integer, and nan compares false with every
    // bound, so a plain "too large" test would let it through. Help is the one case that succeeds.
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
        // Both streams are captured to keep usage and error text out of the test log. Each capture
        // must be closed before the next round, as the test library allows one per stream at a
        // time.
        testing::internal::CaptureStderr();
        const int code = RunArgs(c.Args);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.Code) << c.Args.back();
    }
}

TEST(App, LevelOptionStartsAtThatLevelAsTheSavedOne) {
    struct Case {
        std::vector<std::string> Level;
        int Code;
        int Stored; // -1: nothing written
    };
    // Past the seven levels of the catalogue its overfill rule picks the level; negative is refused.
    const Case cases[] = {{{"--level", "3"}, 0, 3}, {{"--level", "40"}, 0, 40}, {{"--level", "-1"}, 2, -1},
                          {{"--level", "two"}, 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level.back());
        const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "rampart_level_option";
        // All cases share this directory. Without the removal, a dump left by an earlier case
        // would make the refused ones fail their check that no dump exists.
        std::filesystem::remove_all(dir);
        const std::string dump = (dir / "dump.json").string();
        std::vector<std::string> args = {"rampart", "--headless", "--reset-progress", "--data-dir", dir.string(),
                                         "--seconds", "2", "--dump-state", dump};
        args.insert(args.end(), c.Level.begin(), c.Level.end());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = RunArgs(args);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.Code);
        if (c.Stored < 0) {
            EXPECT_FALSE(std::filesystem::exists(dump));
            // A refused level ends the program before it writes a dump, so there is nothing to
            // parse.
            continue;
        }
        std::ifstream in(dump);
        const nlohmann::json state = nlohmann::json::parse(in);
        // The number is kept as given: 40 is stored as 40, even though a different level is picked
        // to play.
        EXPECT_EQ(state["currentLevel"], c.Stored);
        EXPECT_EQ(state["store"]["rk_current_level"], c.Stored);
        EXPECT_NE(state["player"], nullptr) << "a level was spawned";
        // The dumped log must be empty, so a level past the catalogue is not reported there as a
        // problem.
        EXPECT_EQ(state["log"], nlohmann::json::array());
    }
}

// --help groups the flags by the mode they apply to: each flag sits in its mode's section.
TEST(App, HelpListsTheFlagsByMode) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunArgs({"rampart", "--help"}), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    const auto headless = help.find("Headless mode");
    const auto window = help.find("Window mode");
    const auto both = help.find("Both modes");
    // The section search below compares positions, so all three headings must have been found
    // first.
    ASSERT_NE(headless, std::string::npos);
    ASSERT_NE(window, std::string::npos);
    ASSERT_NE(both, std::string::npos);
    // The section a flag's line falls in: the nearest heading above it.
    const auto sectionOf = [&](const std::string& flag) {
        // The two leading spaces and the trailing one match a flag's own entry, not a mention
        // inside another flag's description.
        const auto at = help.find("  " + flag + " ");
        if (at == std::string::npos) return std::string("missing");
        std::string best = "none";
        std::size_t bestAt = 0;
        // Keeps the largest heading position below the flag. With headings at 100, 300 and 600 and
        // a flag at 350, 100 is taken first, 300 replaces it and 600 is ruled out.
        for (const auto& [name, heading] : {std::pair{"headless", headless}, {"window", window}, {"both", both}})
            if (heading < at && heading >= bestAt) {
                best = name;
                bestAt = heading;
            }
        return best;
    };
    const std::pair<const char*, const char*> expected[] = {
        {"--frames", "headless"},   {"--dump-state", "headless"}, {"--screenshot", "window"},
        {"--fullscreen", "window"}, {"--seconds", "both"},        {"--script", "both"},
        {"--data-dir", "both"},     {"--verbose", "both"},       {"--level", "both"},
        {"--window-size", "window"},
    };
    // A flag absent from the help yields "missing", which matches no expected section, so it fails
    // here too.
    for (const auto& [flag, section] : expected) EXPECT_EQ(sectionOf(flag), section) << flag;
}

} // namespace
