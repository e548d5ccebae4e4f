/*
 * Parses the command line and runs one of four jobs: content validation, bot simulation, a
 * headless run or a windowed run. Run binds the flags to local structs, lets CLI11 fill them,
 * dispatches the two subcommands first and only then opens the log file for the play modes. Both
 * play modes read the script before they build and boot a Runtime, then attach the optional script
 * player and bot to it. Exit status 2 means a refused command line or script, 1 a failure while
 * working, and 3 a headless script whose clicks failed.
 */
#include "app/lib/App.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "app/lib/Bot.h"
#include "app/lib/Paths.h"
#include "app/lib/Registration.h"
#include "app/lib/Runtime.h"
#include "app/lib/Simulate.h"
#include "app/lib/StateDump.h"
#include "app/lib/WindowRunner.h"
#include "platform/content/ContentValidation.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace App {
namespace {

constexpr const char* Version = "rampart 0.1.0";

// Headless frames are fixed 1/60 s. A run lasts at most a day of game time, like the longest
// input script, so a run length is always a frame count the loop can count to.
constexpr double FrameRate = 60.0;
constexpr double MaxRunSeconds = Engine::InputScript::MaxSeconds;
// 86400 s at 60 frames a second is 5,184,000 frames, well inside an int.
constexpr int MaxRunFrames = static_cast<int>(MaxRunSeconds * FrameRate);
// CheckSeconds also spells out 86400 in its message, so a new bound has to be changed there as
// well.
static_assert(MaxRunSeconds == 86400.0, "the --seconds help text names the bound");

// Frames of `seconds` of game time, rounded up; the callers bound the seconds first.
int FramesFor(double seconds) {
    // The small subtraction keeps a product that rounding left just above a whole number from
    // costing an extra frame. 0.5 s gives 30 frames, 0.51 s gives 30.6 and so 31, and 0 s gives 0.
    return static_cast<int>(std::ceil(seconds * FrameRate - 1e-9));
}

// --seconds: a finite number of seconds in [0, MaxRunSeconds] (CLI11 would take "nan" and "inf").
std::string CheckSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end pointer must reach the end of
    // the text: "3x" is refused. Empty text would pass that test, as nothing is left over, and so
    // is checked separately. The finite test also catches a number too large for a double, such as
    // 1e999.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
        return "expected a number of seconds, got \"" + text + "\"";
    if (value < 0.0 || value > MaxRunSeconds)
        return "expected seconds in [0, 86400] (one day of game time at most), got " + text;
    // An empty string is how a CLI11 validator accepts a value; any other text becomes the error
    // message.
    return {};
}

// Filled by CLI11 in Run and read-only afterwards. Frames, Seconds and Level start at -1 for "not
// given", because 0 is a valid value for each of them.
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
    std::string WindowSize;
    std::string Scene;
    std::string Script;
    std::string DumpState;
    int Level = -1; // --level: start at this level index; -1: the saved one
    bool Verbose = false;
    bool Autoplay = false;
};

// `simulate --levels A-B`: the range, 1-based; false when the text is not of that form.
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    // `rest` exists to catch trailing text: "3-7" converts two items and is accepted, while "3-7x"
    // converts three and is refused. `first` and `last` may be overwritten even when the result is
    // false.
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d-%d%c", &first, &last, &rest) == 2) return first >= 1 && last >= first;
    // A single level: "5" converts one item and becomes the range 5-5. "3-" converts two, since
    // the dash lands in `rest`, and is refused.
    if (std::sscanf(text.c_str(), "%d%c", &first, &rest) == 1) {
        last = first;
        return first >= 1;
    }
    return false;
}

// Takes the options by value and completes them: the range and bonuses from their texts, then the
// content root and world sizes. Argument errors return 2 before any folder is searched for; a
// missing folder or a failed simulation returns 1.
int RunSimulate(SimulateOptions options, const std::string& levels, const std::vector<std::string>& bonuses,
                const std::string& contentOverride, const char* argv0) {
    if (!ParseLevelRange(levels, options.FirstLevel, options.LastLevel)) {
        std::fprintf(stderr, "rampart simulate: --levels wants A-B with 1 <= A <= B (or one level), got '%s'\n",
                     levels.c_str());
        return 2;
    }
    // The first unknown name ends the command, with the valid names listed. A name given twice is
    // added twice.
    for (const std::string& name : bonuses) {
        const auto type = BonusByName(name);
        if (!type) {
            std::fprintf(stderr, "rampart simulate: --bonus '%s' is not a bonus type (one of: %s)\n", name.c_str(),
                         BonusNames().c_str());
            return 2;
        }
        options.Bonuses.push_back(*type);
    }
    options.ContentRoot = FindContentRoot(contentOverride, argv0);
    if (options.ContentRoot.empty()) {
        std::fprintf(stderr, "rampart simulate: no content folder found (use --content DIR)\n");
        return 1;
    }
    // The worlds' sizes from the game configuration, for the report's per-world lines.
    try {
        // A file that cannot be opened ends in the same catch as bad JSON, because parsing an
        // unreadable stream throws. A key that is merely absent gives 0.
        std::ifstream in(options.ContentRoot / "config/game.json");
        const nlohmann::json config = nlohmann::json::parse(in);
        options.FirstWorldLevels = config.value("FirstWorldLevels", 0);
        options.NextWorldEachLevel = config.value("NextWorldEachLevel", 0);
    } catch (const std::exception&) {
        // Unreadable here: the report treats the range as one world; `rampart validate` names the fault.
    }
    // Exceptions from the simulation stop here and become a message and status 1, so they do not
    // leave Run.
    try {
        const auto runs = Simulate(options, stderr);
        std::printf("rampart simulate: %zu runs; report in %s\n", runs.size(),
                    (options.Out / "report.md").string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// The first line of each run in the log file: which program, when, and on which content.
std::string LogHeader(const std::filesystem::path& content) {
    // The "?" stays if the clock value cannot be converted. The time is UTC, hence the Z; the
    // format fills 20 characters and a terminator for a four-digit year, so 32 is enough.
    char started[32] = "?";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(started, sizeof started, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(Version) + " started " + started + "; content: " +
           (content.empty() ? std::string("(none found)") : content.string());
}

// Logs go to the terminal and to rampart.log in the state directory, each run starting with a header.
void OpenLogFile(const std::filesystem::path& content) {
    // With an error code the call reports failure without throwing, and a run without a log file
    // goes on after a warning. The code is tested and not the return value, which is false for a
    // folder that already exists.
    std::error_code ec;
    const auto dir = StateDirectory();
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Engine::Log::Warning("cannot create the log folder " + dir.string() + ": " + ec.message());
        return;
    }
    Engine::Log::AddFileSink((dir / "rampart.log").string(), LogHeader(content));
}

int RunValidate(const std::string& contentOverride, const char* argv0) {
    const auto root = FindContentRoot(contentOverride, argv0);
    if (root.empty()) {
        std::fprintf(stderr, "rampart validate: no content folder found (use --content DIR)\n");
        return 1;
    }
    // The types are registered before validation, which is given the registry to check the content
    // against.
    Engine::ComponentRegistry registry;
    RegisterAllTypes(registry);
    const Engine::ContentErrors errors = Engine::ValidateContentRoot(root, registry);
    if (errors.Empty()) {
        std::printf("content OK: %s\n", root.string().c_str());
        return 0;
    }
    // The error list is this command's result, so it goes to standard output; only the missing
    // folder is reported on stderr.
    std::printf("%s", errors.Format().c_str());
    std::printf("%zu content error%s in %s\n", errors.Count(), errors.Count() == 1 ? "" : "s", root.string().c_str());
    return 1;
}

// The runtime's options from the command line (shared by both modes).
RunOptions MakeRunOptions(const CommandLine& cl, const char* argv0) {
    // Values not given pass through unchanged: a Level of -1 leaves the saved level in use, and an
    // empty DataDir or Scene stays empty.
    RunOptions options;
    options.ContentRoot = FindContentRoot(cl.Content, argv0);
    options.DataDirectory = cl.DataDir;
    options.Seed = cl.Seed;
    options.ResetProgress = cl.ResetProgress;
    options.FirstSceneName = cl.Scene;
    options.StartLevel = cl.Level;
    return options;
}

// Writes the state dump to `path`; false (printed) when it cannot be written.
bool WriteDump(Runtime& runtime, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    // Stored texts, log messages and paths may hold bytes that are not UTF-8: written replaced
    // (U+FFFD) rather than ending the run.
    out << DumpState(runtime).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Closing flushes what is still buffered, so a full disk shows up in the test below. A file
    // that never opened fails the same test.
    out.close();
    if (!out) {
        std::fprintf(stderr, "rampart: cannot write the state dump to \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

// Reads --script before anything starts, so a bad one ends the run at once with every error; false
// when it was refused (printed).
bool LoadScript(const CommandLine& cl, std::optional<Engine::InputScript>& script) {
    // No script counts as success and leaves `script` empty, so callers must test the optional as
    // well as the result.
    if (cl.Script.empty()) return true;
    Engine::ContentErrors errors;
    script = Engine::InputScript::Load(cl.Script, errors);
    if (script) return true;
    std::fprintf(stderr, "%s", errors.Format().c_str());
    std::fprintf(stderr, "rampart: the script \"%s\" was refused\n", cl.Script.c_str());
    return false;
}

// Runs a counted number of frames, then detaches the script player and bot, reports on them, and
// settles the exit status before the optional dump. A failed run still writes its dump, which is
// when it is most useful.
int RunHeadless(const CommandLine& cl, const char* argv0) {
    std::optional<Engine::InputScript> script;
    if (!LoadScript(cl, script)) return 2;
    // Capture starts before the Runtime exists so that messages from its construction and boot are
    // in the dump too.
    if (!cl.DumpState.empty()) Engine::Log::BeginCapture(); // the dump lists warnings and errors
    // The failure count belongs to the process, not to the runtime; clearing it makes the count
    // read at the end cover this run alone.
    Engine::Application::ClearLoadFailures();

    Runtime runtime(MakeRunOptions(cl, argv0));
    if (!runtime.Boot()) return 1;
    std::optional<Engine::ScriptPlayer> player;
    // The script is moved into the player, so later code must read it through GetScript(). The
    // optional holds the player in place, and it has to stay there while it is attached to the
    // input.
    if (script) {
        player.emplace(std::move(*script), runtime.GetUi().MakeScriptClickHandler());
        player->AttachTo(runtime.GetInput());
    }
    std::optional<Bot> bot;
    if (cl.Autoplay) {
        bot.emplace(runtime);
        bot->Attach();
    }

    // --seconds converts to frames. Without either, a script runs to its end (and one second more,
    // so its last action shows its effect); otherwise 600 frames.
    int frames = 600;
    // An explicit length wins over the script's own. A script ending at 12.5 s runs for 13.5 s,
    // which is 810 frames. One ending at the one-day bound goes 60 frames beyond MaxRunFrames,
    // still far within an int.
    if (cl.Frames >= 0) frames = cl.Frames;
    else if (cl.Seconds >= 0.0)
        frames = FramesFor(cl.Seconds);
    else if (player)
        frames = FramesFor(player->GetScript().EndTime + 1.0);
    runtime.Frames(frames);
    runtime.Flush();

    int status = 0;
    if (player) {
        player->Detach();
        // A script cut short is only reported; it does not change the exit status. A click that
        // failed does, with 3.
        if (!player->IsFinished())
            std::fprintf(stderr, "rampart: the run ended before the script did (%d of %zu actions played)\n",
                         player->GetPlayedCount(), player->GetScript().Actions.size());
        if (player->GetFailedClickCount() > 0) status = 3;
    }
    if (bot) {
        bot->Detach();
        for (const RoundRecord& round : bot->GetRounds())
            std::printf("rampart: level %d %s in %.1f s, %.0f HP left, %d coins\n", round.Level,
                        round.Won ? "won" : ("lost (" + round.LostTo + ")").c_str(), round.Seconds, round.HPLeft,
                        round.CoinsEarned);
    }
    // Content the game needed that could not be loaded (a scene, a level) fails the run.
    if (const int failures = Engine::Application::LoadFailureCount(); failures > 0) {
        // Only the first failure is named: three failures print its text and " and 2 more".
        std::fprintf(stderr, "rampart: the run failed: %s%s (see the log)\n",
                     Engine::Application::FirstLoadFailure().c_str(),
                     failures > 1 ? (" and " + std::to_string(failures - 1) + " more").c_str() : "");
        // A status of 3 from failed clicks is kept here, whereas a dump that cannot be written
        // replaces it with 1.
        if (status == 0) status = 1;
    }
    if (!cl.DumpState.empty() && !WriteDump(runtime, cl.DumpState)) status = 1;

    std::string scenes;
    for (int i = 0; i < runtime.GetScenes().GetSceneCount(); ++i)
        scenes += (i ? ", " : "") + runtime.GetScenes().GetSceneAt(i).GetName();
    std::printf("rampart: %d headless frames; scenes: %s\n", frames, scenes.c_str());
    runtime.LeaveContentToExit();
    return status;
}

// Differs from the headless run in that RunWindow drives the frames and supplies the exit status.
// The player and bot are not detached by hand; being declared after the runtime, they are
// destroyed before it.
int RunWindowed(const CommandLine& cl, const char* argv0) {
    std::optional<Engine::InputScript> script;
    if (!LoadScript(cl, script)) return 2;
    Runtime runtime(MakeRunOptions(cl, argv0));
    if (!runtime.Boot()) return 1;
    // A script plays on top of the mouse and keys (demos, screenshots of play).
    std::optional<Engine::ScriptPlayer> player;
    if (script) {
        player.emplace(std::move(*script), runtime.GetUi().MakeScriptClickHandler());
        player->AttachTo(runtime.GetInput());
    }
    std::optional<Bot> bot; // plays on top of the mouse, for watching
    if (cl.Autoplay) {
        bot.emplace(runtime);
        bot->Attach();
    }
    WindowOptions window;
    window.Fullscreen = cl.Fullscreen;
    if (!cl.WindowSize.empty()) {
        int w = 0, h = 0;
        char rest = 0;
        // The third conversion catches trailing text, as in ParseLevelRange: "540x960" converts
        // two items, "540x960p" three and is refused. Without the flag, the size keeps the
        // defaults of WindowOptions.
        if (std::sscanf(cl.WindowSize.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 64 || h < 64 || w > 8192 ||
            h > 8192) {
            std::fprintf(stderr, "rampart: --window-size wants WIDTHxHEIGHT (64 to 8192 each), got '%s'\n",
                         cl.WindowSize.c_str());
            return 2;
        }
        window.Width = w;
        window.Height = h;
    }
    // An explicit --seconds wins, 0 included. With only a screenshot asked for, the run gets 3 s;
    // with neither, the default of WindowOptions stands.
    if (cl.Seconds >= 0.0) window.Seconds = cl.Seconds;
    else if (!cl.Screenshot.empty()) window.Seconds = 3.0;
    window.ScreenshotPath = cl.Screenshot;
    return RunWindow(runtime, window);
}

} // namespace

int Run(int argc, char** argv) {
    CLI::App app{"Rampart: defend the wall against waves of climbers.\n"
                 "Plays in a window by default; --headless runs without one at a fixed time step."};
    app.set_version_flag("--version", Version);
    // CLI11 keeps references to these fields and writes to them while parsing, so `cl` must
    // outlive the app.parse call.
    CommandLine cl;
    // --help lists the flags by the mode they apply to.
    const std::string both = "Both modes", headless = "Headless mode (--headless)", window = "Window mode (the default)";
    app.add_flag("--headless", cl.Headless, "Run without a window at a fixed time step (60 frames a second)")
        ->group(headless);
    // The option is kept in a variable so that --seconds can exclude it; giving both is a parse
    // error.
    auto* frames = app.add_option("--frames", cl.Frames, "Number of frames to run")
                       ->check(CLI::Range(0, MaxRunFrames))
                       ->group(headless);
    app.add_option("--dump-state", cl.DumpState, "Write the game state as JSON to this file at the end")
        ->group(headless);
    app.add_option("--screenshot", cl.Screenshot, "Write the last frame to this PNG and exit (after 3 s unless --seconds)")
        ->group(window);
    app.add_flag("--fullscreen", cl.Fullscreen, "Start in desktop fullscreen")->group(window);
    // The validator sees the raw text before it is converted, which is how it can refuse "nan" and
    // "inf".
    app.add_option("--seconds", cl.Seconds, "Seconds of game time to run, then exit")
        ->check(CLI::Validator(CheckSeconds, "SECONDS"))
        ->excludes(frames)
        ->group(both);
    app.add_option("--seed", cl.Seed, "Seed of the random source")->group(both);
    app.add_option("--data-dir", cl.DataDir, "Folder of the saved progress (default $XDG_DATA_HOME/rampart)")
        ->group(both);
    app.add_option("--content", cl.Content, "Content folder")->group(both);
    app.add_flag("--reset-progress", cl.ResetProgress, "Delete the saved progress before starting")->group(both);
    app.add_option("--script", cl.Script, "Play this input script (JSON list of timed actions)")->group(both);
    app.add_option("--scene", cl.Scene, "Open this scene or level of the build by name instead of the start-up scene")
        ->group(both);
    app.add_flag("--verbose", cl.Verbose, "Show harmless driver and sound-library messages in the terminal too")
        ->group(both);
    app.add_option("--window-size", cl.WindowSize, "The window's size as WIDTHxHEIGHT (default 540x960)")
        ->group(window);
    // Negative values are refused, so -1 can only mean that the flag was not given.
    app.add_option("--level", cl.Level, "Start at this level index (0-based), stored as the saved level")
        ->check(CLI::NonNegativeNumber)
        ->group(both);
    app.add_flag("--autoplay", cl.Autoplay, "Let the bot play: it runs, knocks ladders over, rolls barrels and taps the screens")
        ->group(both);

    // The subcommand has its own seed and content variables. A --seed or --content placed before
    // `simulate` fills `cl` instead and does not reach the simulation.
    SimulateOptions simulateOptions;
    std::string simulateLevels, simulateContent;
    std::vector<std::string> simulateBonuses;
    CLI::App* simulate = app.add_subcommand("simulate", "Play levels with the bot and write a balance report");
    simulate->add_option("--levels", simulateLevels, "Levels to play, 1-based: A-B")->required();
    simulate->add_option("--runs", simulateOptions.Runs, "Runs per level")->check(CLI::PositiveNumber);
    simulate->add_option("--jobs", simulateOptions.Jobs, "Runs played at once, each in its own process")
        ->check(CLI::PositiveNumber);
    simulate->add_option("--idle-runs", simulateOptions.IdleRuns, "Extra runs per level by a player who never moves")
        ->check(CLI::NonNegativeNumber);
    simulate->add_option("--seed", simulateOptions.Seed, "Base of the runs' seeds");
    simulate->add_option("--out", simulateOptions.Out, "Folder for report.md and curve.svg")->required();
    simulate->add_option("--content", simulateContent, "Content folder");
    simulate->add_option("--bonus", simulateBonuses, "Start every run holding this bonus (repeatable)");

    std::string validateContent;
    CLI::App* validate = app.add_subcommand("validate", "Check all content and report every error");
    validate->add_option("--content", validateContent, "Content folder");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also signals --help and --version by throwing; exit prints the right text for each
        // and returns 0 for those two. Its various error codes are folded into 2, the usage status
        // used elsewhere here.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    // The subcommands return before the log file is opened, so they add no run header to
    // rampart.log.
    if (*validate) return RunValidate(validateContent, argv[0]);
    if (*simulate) return RunSimulate(simulateOptions, simulateLevels, simulateBonuses, simulateContent, argv[0]);
    Engine::Log::SetVerbose(cl.Verbose);
    OpenLogFile(FindContentRoot(cl.Content, argv[0]));
    if (cl.Headless) {
        // Flags of the other mode are refused, not ignored, so a run never silently lacks the
        // screenshot or size that was asked for.
        if (!cl.Screenshot.empty() || cl.Fullscreen || !cl.WindowSize.empty()) {
            std::fprintf(stderr, "rampart: --screenshot, --fullscreen and --window-size need the window (drop --headless)\n");
            return 2;
        }
        return RunHeadless(cl, argv[0]);
    }
    // Tested against 0 and not for being positive, because --frames 0 is a valid value that must
    // be refused here too.
    if (cl.Frames >= 0) {
        std::fprintf(stderr, "rampart: --frames is for --headless runs; use --seconds with the window\n");
        return 2;
    }
    if (!cl.DumpState.empty()) {
        std::fprintf(stderr, "rampart: --dump-state is for --headless runs\n");
        return 2;
    }
    return RunWindowed(cl, argv[0]);
}

} // namespace App
