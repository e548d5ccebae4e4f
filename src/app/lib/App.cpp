#include "app/lib/App.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <string>

#include "app/lib/Paths.h"
#include "app/lib/Registration.h"
#include "app/lib/Runtime.h"
#include "app/lib/WindowRunner.h"
#include "platform/content/ContentValidation.h"
#include "platform/scene/Scene.h"
#include "platform/services/Log.h"

namespace App {
namespace {

constexpr const char* Version = "rampart 0.1.0";

struct CommandLine {
    bool Headless = false;
    int Frames = -1;
    double Seconds = -1.0;
    uint64_t Seed = 1;
    std::string DataDir;
    std::string Content;
    bool ResetProgress = false;
    std::string Screenshot;
    bool Fullscreen = false;
    std::string Scene;
};

// Logs go to the terminal and to rampart.log in the state directory.
void OpenLogFile() {
    std::error_code ec;
    const auto dir = StateDirectory();
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Engine::Log::Warning("cannot create the log folder " + dir.string() + ": " + ec.message());
        return;
    }
    Engine::Log::AddFileSink((dir / "rampart.log").string());
}

int RunValidate(const std::string& contentOverride, const char* argv0) {
    const auto root = FindContentRoot(contentOverride, argv0);
    if (root.empty()) {
        std::fprintf(stderr, "rampart validate: no content folder found (use --content DIR)\n");
        return 1;
    }
    Engine::ComponentRegistry registry;
    RegisterAllTypes(registry);
    const Engine::ContentErrors errors = Engine::ValidateContentRoot(root, registry);
    if (errors.Empty()) {
        std::printf("content OK: %s\n", root.string().c_str());
        return 0;
    }
    std::printf("%s", errors.Format().c_str());
    std::printf("%zu content error%s in %s\n", errors.Count(), errors.Count() == 1 ? "" : "s", root.string().c_str());
    return 1;
}

// The runtime's options from the command line (shared by both modes).
RunOptions MakeRunOptions(const CommandLine& cl, const char* argv0) {
    RunOptions options;
    options.ContentRoot = FindContentRoot(cl.Content, argv0);
    options.DataDirectory = cl.DataDir;
    options.Seed = cl.Seed;
    options.ResetProgress = cl.ResetProgress;
    options.FirstSceneName = cl.Scene;
    return options;
}

int RunHeadless(const CommandLine& cl, const char* argv0) {
    Runtime runtime(MakeRunOptions(cl, argv0));
    if (!runtime.Boot()) return 1;

    // Headless frames are fixed 1/60 s; --seconds converts to frames.
    int frames = cl.Frames >= 0 ? cl.Frames : 600;
    if (cl.Seconds >= 0.0) frames = static_cast<int>(std::ceil(cl.Seconds * 60.0 - 1e-9));
    runtime.Frames(frames);
    runtime.Flush();

    std::string scenes;
    for (int i = 0; i < runtime.GetScenes().GetSceneCount(); ++i)
        scenes += (i ? ", " : "") + runtime.GetScenes().GetSceneAt(i).GetName();
    std::printf("rampart: %d headless frames; scenes: %s\n", frames, scenes.c_str());
    return 0;
}

int RunWindowed(const CommandLine& cl, const char* argv0) {
    Runtime runtime(MakeRunOptions(cl, argv0));
    if (!runtime.Boot()) return 1;
    WindowOptions window;
    window.Fullscreen = cl.Fullscreen;
    if (cl.Seconds >= 0.0) window.Seconds = cl.Seconds;
    else if (!cl.Screenshot.empty()) window.Seconds = 3.0;
    window.ScreenshotPath = cl.Screenshot;
    return RunWindow(runtime, window);
}

} // namespace

int Run(int argc, char** argv) {
    CLI::App app{"Rampart: defend the wall against waves of climbers."};
    app.set_version_flag("--version", Version);
    CommandLine cl;
    app.add_flag("--headless", cl.Headless, "Run without a window at a fixed time step");
    auto* frames = app.add_option("--frames", cl.Frames, "Number of frames to run headless")
                       ->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", cl.Seconds, "Seconds of game time to run headless (60 frames a second)")
        ->check(CLI::NonNegativeNumber)
        ->excludes(frames);
    app.add_option("--seed", cl.Seed, "Seed of the random source");
    app.add_option("--data-dir", cl.DataDir, "Folder of the saved progress (default $XDG_DATA_HOME/rampart)");
    app.add_option("--content", cl.Content, "Content folder");
    app.add_flag("--reset-progress", cl.ResetProgress, "Delete the saved progress before starting");
    app.add_option("--screenshot", cl.Screenshot, "Window mode: write the last frame to this PNG and exit");
    app.add_flag("--fullscreen", cl.Fullscreen, "Window mode: start in desktop fullscreen");
    app.add_option("--scene", cl.Scene, "Open this scene or level of the build by name instead of the start-up scene");

    std::string validateContent;
    CLI::App* validate = app.add_subcommand("validate", "Check all content and report every error");
    validate->add_option("--content", validateContent, "Content folder");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (*validate) return RunValidate(validateContent, argv[0]);
    OpenLogFile();
    if (cl.Headless) {
        if (!cl.Screenshot.empty() || cl.Fullscreen) {
            std::fprintf(stderr, "rampart: --screenshot and --fullscreen need the window (drop --headless)\n");
            return 2;
        }
        return RunHeadless(cl, argv[0]);
    }
    if (cl.Frames >= 0) {
        std::fprintf(stderr, "rampart: --frames is for --headless runs; use --seconds with the window\n");
        return 2;
    }
    return RunWindowed(cl, argv[0]);
}

} // namespace App
