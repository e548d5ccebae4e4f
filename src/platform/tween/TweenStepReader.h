#pragma once
// Reads a TweenPlayer's steps from content: an array of step objects, e.g.
//     "Steps": [{"type": "move", "to": [0, 0, 4], "duration": 0.5, "ease": "InOutSine"},
//               {"type": "rotate", "to": [0, 90, 0], "duration": 0.25, "delay": 0.1, "mode":
//               "FastBeyond360"},
//               {"type": "punchScale", "punch": [0.2, 0.2, 0.2], "duration": 0.3, "vibrato": 8, "elasticity":
//               0.5}]
// Every step: "type" (move, localMove, rotate, localRotate, scale, punchPosition, punchScale),
// "duration" (seconds >= 0, required), "delay" (seconds >= 0, default 0).
// Moves, rotations and scales: "to" (vec3, required; Euler degrees for rotations), "ease" (a curve's
// name as Ease.h writes it, default OutQuad), "relative" (false); rotations also "mode" (Fast,
// FastBeyond360, LocalAxisAdd; default Fast).
// Punches: "punch" (vec3, required), "vibrato" (1..100, default 10), "elasticity" ([0, 1], default 1).
// Meant as the custom field reader the component registry uses for TweenPlayer::Steps.
// Limitations: names are case-sensitive; members of the other step types are refused, not ignored.
#include <optional>
#include <vector>

#include "platform/content/ContentReader.h"
#include "platform/tween/TweenPlayer.h"

namespace Engine {

// The steps at `value`; nothing after recording an error at each offending member.
std::optional<std::vector<TweenStep>> ReadTweenSteps(const ValueReader& value);

} // namespace Engine
