/*
 * Builds a runtime's options and then steps its loop by hand; the two constructors differ in where
 * the save lives. Time is counted in frames, 60 to the second, so a wait lasts the same number of
 * frames on any machine. Boot has to succeed before a call that touches the UI, because the
 * runtime creates its UI system there.
 */
#include "app/lib/GameHarness.h"

#include <cmath>

#include "app/lib/StateDump.h"
#include "platform/services/Analytics.h"

namespace App {
namespace {

// An empty `dataDirectory` keeps the save in memory.
RunOptions HarnessOptions(std::string contentRoot, uint64_t seed, int startLevel, std::filesystem::path dataDirectory) {
    RunOptions options;
    options.StartLevel = startLevel;
    options.ContentRoot = contentRoot.empty() ? std::string(RAMPART_DEFAULT_CONTENT_DIR) : std::move(contentRoot);
    options.InMemoryStore = dataDirectory.empty();
    options.DataDirectory = std::move(dataDirectory);
    options.Seed = seed;
    return options;
}

} // namespace

GameHarness::GameHarness(std::string contentRoot, uint64_t seed, int startLevel)
    : GameHarness(std::move(contentRoot), seed, std::filesystem::path(), startLevel) {}

GameHarness::GameHarness(std::string contentRoot, uint64_t seed, std::filesystem::path dataDirectory, int startLevel)
    : _runtime(HarnessOptions(std::move(contentRoot), seed, startLevel, std::move(dataDirectory))) {
    Engine::Analytics::Clear(); // the sink is process-wide; a harness sees its own session only
}

bool GameHarness::Boot() { return _runtime.Boot(); }

void GameHarness::Advance(double seconds) {
    // Rounds up to whole frames: 0.5 s gives 30 and 0.51 s gives 31. The tiny subtraction keeps a
    // product that rounding left just above a whole number from costing one more frame.
    _runtime.Frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9)));
}

bool GameHarness::RunUntil(const std::function<bool()>& done, double timeout) {
    const int frames = static_cast<int>(std::ceil(timeout * 60.0 - 1e-9));
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        _runtime.Frame();
    }
    // The last frame may have made it true, and with a timeout of zero this is the one test made.
    return done();
}

bool GameHarness::PlayScript(const std::string& path) {
    Engine::ContentErrors errors;
    auto script = Engine::InputScript::Load(path, errors);
    if (!script) {
        errors.Log();
        return false;
    }
    // GetUi dereferences a pointer that Boot fills, so a script is played after Boot.
    _script = std::make_unique<Engine::ScriptPlayer>(std::move(*script), _runtime.GetUi().MakeScriptClickHandler());
    _script->AttachTo(_runtime.GetInput());
    return true;
}

Engine::ClickResult GameHarness::Click(const std::string& name) { return _runtime.GetUi().ClickByName(name); }

nlohmann::json GameHarness::Dump() { return DumpState(_runtime); }

bool GameHarness::TapIntoPlay() {
    if (!RunUntil([this] { return ScreenShown("StartScreen"); }, 10.0)) return false;
    Advance(0.5);
    return Click("StartScreen") == Engine::ClickResult::Clicked;
}

bool GameHarness::InState(const std::string& state) {
    return IsInState(GetRuntime(), state);
}

bool GameHarness::ScreenShown(const std::string& name) {
    return IsScreenShown(GetRuntime(), name);
}

} // namespace App
