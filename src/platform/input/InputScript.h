#pragma once
// A scripted input session for headless runs: a JSON array of timed actions, read strictly.
//
//     [ {"time": 1.5, "action": "down", "x": 540, "y": 1500},
//       {"action": "move", "x": 600, "y": 1400},
//       {"action": "wait", "seconds": 0.5},
//       {"action": "up", "x": 600, "y": 1400},
//       {"time": 4, "action": "click", "target": "StartButton"},
//       {"action": "tap", "x": 100, "y": 200},
//       {"action": "key", "key": "Escape"} ]
//
// Actions: "down", "move", "up" (pointer at x, y in window pixels, y down), "tap" (down now, up at the
// same place in the next frame), "click" (a UI element by object name, pressed and released at its
// centre), "key" (pressed now, released in the next frame), "wait" (advances the time of the
// following actions by "seconds"). Any action may carry a "comment" string, which is not played.
// Timing: "time" is seconds of engine time since the run started. An action without "time" happens
// when the previous one did (after any wait); a "time" earlier than that is an error, so a script
// always reads in playing order.
// Errors: every problem (syntax, unknown action or field, an action given by number, wrong type,
// missing field, bad key name, time out of order, a time past MaxSeconds) is reported with the file and the
// JSON pointer of the action; a script with any error is refused as a whole and nothing of it is played.
// Limitations: one pointer; times are not rounded to frames (an action plays in the first frame at or
// after its time).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/content/ContentErrors.h"
#include "platform/input/Key.h"

namespace Engine {

enum class ScriptActionType { Down, Move, Up, Tap, Click, Key, Wait };

// The action's name as scripts write it ("down", "click", ...).
const char* ToString(ScriptActionType type);

struct ScriptAction {
    ScriptActionType Type = ScriptActionType::Wait;
    double Time = 0.0;            // when it plays (engine seconds); a wait's start
    glm::vec2 Position{0.0f};     // Down, Move, Up, Tap
    std::string Target;           // Click: the UI element's object name
    Engine::Key KeyCode = Key::A; // Key
    double Seconds = 0.0;         // Wait: its length
    std::string Pointer;          // JSON pointer of the action, for messages during playback
};

struct InputScript {
    // The latest time an action or the end of a wait may have (one day of game time): a longer
    // script is refused rather than turned into a run nobody could wait for.
    static constexpr double MaxSeconds = 86400.0;

    std::string File; // as errors name it
    std::vector<ScriptAction> Actions;
    double EndTime = 0.0; // when the last action (or wait) is over

    // Reads a script from text (named `file` in errors); nothing, with every error recorded, when bad.
    static std::optional<InputScript> Parse(std::string_view text, const std::string& file,
                                            ContentErrors& errors);
    // Reads a script file; an unreadable file, a folder, or one longer than the document size limit
    // (read no further than the limit) is an error too.
    static std::optional<InputScript> Load(const std::string& path, ContentErrors& errors);
};

} // namespace Engine
