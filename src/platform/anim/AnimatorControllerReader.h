#pragma once
// Reads animator controllers from content: documents of kind "animator".
//
//     {"kind": "animator",
//      "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Run", "type": "float", "default": 1}],
//      "layers": [{"name": "Base", "defaultState": "Idle",
//                  "states": [{"name": "Idle", "length": 1, "loop": true, "speedParameter": "Run"},
//                             {"name": "Attack", "length": 0.8,
//                              "events": [{"time": 0.5, "method": "OnAttack"}]}],
//                  "transitions": [{"from": "*", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
//                                  {"from": "Attack", "to": "Idle", "exitTime": 1, "duration": 0.1}]}]}
//
// Parameters: "type" one of bool, float, int, trigger; "default" of that type (none for triggers).
// States: "length" seconds (required, > 0), "loop" (false), "speed" (1), "speedParameter" (a float
// parameter multiplying the speed), "events" (normalised "time" in [0, 1] and a "method" name).
// Transitions: "from" a state or "*" (any state), "to" a state, "conditions" (all must hold), optional
// "exitTime" (normalised time of the source), "duration" seconds of cross-fade (0), and, for "*" only,
// "canTransitionToSelf" (false). Condition "mode": true / false (bool), greater / less (float, int),
// equals / notEqual (int), set (trigger, the default for triggers); compared modes need a "value".
// A transition needs conditions or an exit time (otherwise it would fire every frame).
// Every problem is a ContentError naming the file and the JSON pointer; nothing is read past a
// refusal. Limitations: names are case-sensitive; "*" cannot name a state.
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorControllerDefinition.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/ContentReader.h"

namespace Engine {

// The document kind of animator controllers.
inline constexpr std::string_view AnimatorDocumentKind = "animator";

// Reads an animator document's root (its "kind" included) and finishes the reader. Returns nothing
// when anything was wrong; every problem is appended to `errors`, which must be the list `root`
// reports into. Safe on any thread (touches no engine object).
std::optional<AnimatorControllerDefinition> ReadAnimatorController(ObjectReader& root, ContentErrors& errors);

// Parses `text` strictly (named `file` in errors) and reads it as an animator document.
std::optional<AnimatorControllerDefinition>
ParseAnimatorController(std::string_view text, const std::string& file, ContentErrors& errors);

} // namespace Engine
