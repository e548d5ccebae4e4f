#pragma once
// Drives a whole game headless for tests and benchmarks: boots the runtime on a content folder with an
// in-memory store, runs frames at the fixed step, taps UI elements by name and reads the state dump.
// Everything goes through the same paths as a player's input and the command line's --dump-state.
// Limitations: one harness at a time (the engine's services are process-wide).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/lib/Runtime.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/ui/UiSystem.h"

namespace App {

class GameHarness {
public:
    // A runtime on `contentRoot` (the repository's content when empty), seeded, with nothing saved
    // but, with `startLevel` >= 0, that level index as the saved level (as --level does).
    explicit GameHarness(std::string contentRoot = {}, uint64_t seed = 1, int startLevel = -1);
    // The same with the save file in `dataDirectory` instead of memory, so a second harness on that
    // folder plays on from what the first one saved (a restart of the program).
    GameHarness(std::string contentRoot, uint64_t seed, std::filesystem::path dataDirectory, int startLevel = -1);

    // Boots the first scene; false when it cannot (logged).
    bool Boot();
    // Runs `seconds` of game time (whole frames of 1/60 s).
    void Advance(double seconds);
    // Runs frames until `done` holds or `timeout` seconds have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double timeout);
    // Plays an input script file (errors logged); false when it was refused.
    bool PlayScript(const std::string& path);
    // True when the script given to PlayScript has played to its end.
    bool ScriptFinished() const { return _script && _script->IsFinished(); }
    // Clicks the active UI element named `name` like a tap on its centre.
    Engine::ClickResult Click(const std::string& name);
    // From boot to play as a player would: runs until the start screen shows (at most 10 s), half a
    // second more, then taps it; true when the tap landed.
    bool TapIntoPlay();
    // The state dump as --dump-state writes it.
    nlohmann::json Dump();

    // True when a game state tagged `state` ("GamePlayState", ...) exists.
    bool InState(const std::string& state);
    // True when the screen named `name` is shown.
    bool ScreenShown(const std::string& name);

    Runtime& GetRuntime() { return _runtime; }

private:
    Runtime _runtime;
    std::unique_ptr<Engine::ScriptPlayer> _script;
};

} // namespace App
