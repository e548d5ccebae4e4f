#pragma once
// Easing curves for tweens: linear plus the classic Penner equations (sine, quad, cubic, quart, quint,
// expo, circ, back, elastic, bounce; each in, out and in-out). A curve maps normalized time t in [0, 1]
// to progress, with 0 -> 0 and 1 -> 1 exactly; back and elastic overshoot in between.
// Limitations: t outside [0, 1] is clamped; curves are evaluated in single precision.
#include <optional>
#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Number of curves in Ease (for tables and tests).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;
// The ease a tween gets unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back curves pull past their ends.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress at normalized time `t`. `overshoot` shapes the back curves; `amplitude` (at least 1) and
// `period` (0: the classic 0.3, or 0.45 for in-out) shape the elastic ones.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float amplitude = 1.0f,
                float period = 0.0f);
// The curve's name as written in content ("OutQuad").
const char* ToString(Ease ease);
// The curve with that name, or nothing when no curve has it.
std::optional<Ease> ParseEase(std::string_view name);

} // namespace Engine
