/*
 * Computes easing curves and translates between curves and their names. EaseValue clamps the time,
 * settles both ends itself and then switches to a formula, with helpers for the power, elastic and
 * bounce families. Those helpers can therefore count on a time strictly between 0 and 1. The name
 * table is shared by ToString, which indexes it by enum value, and ParseEase, which searches it.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas with the same steepness, each shifted to its own lowest point and raised by a
// constant, so that neighbours meet at 1. For t = 0.5 the second applies: t becomes about -0.045,
// and the result is 0.015625 + 0.75 = 0.765625.
float BounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve of amplitude `a` start at 0.
float ElasticShift(float& a, float p) {
    // The amplitude is raised through the reference, so the caller's formula uses it too. Below 1
    // the asin has no real result; at 1 it is a quarter turn, hence p / 4.
    if (a < 1.0f) {
        a = 1.0f;
        return p / 4.0f;
    }
    return p / kTwoPi * std::asin(1.0f / a);
}

float ElasticIn(float t, float a, float p) {
    // Must run before `a` is used below, as it may change it.
    const float s = ElasticShift(a, p);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
}

float ElasticOut(float t, float a, float p) {
    const float s = ElasticShift(a, p);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float ElasticInOut(float t, float a, float p) {
    const float s = ElasticShift(a, p);
    // Time now runs from -1 to 1. The two halves meet at 0, where both formulas give 0.5.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.0f;
}

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float PowerIn(float t, int n) {
    return Power(t, n);
}
float PowerOut(float t, int n) {
    // 1 - (1 - t)^n, written as Penner does (exact at both ends).
    const float u = t - 1.0f;
    // u lies between -1 and 0, so an even power is positive and is subtracted, while an odd one is
    // negative and is added. At t = 0.5, n = 2 gives 1 - 0.25 = 0.75 and n = 3 gives -0.125 + 1 =
    // 0.875.
    return (n % 2 == 0) ? 1.0f - Power(u, n) : Power(u, n) + 1.0f;
}
float PowerInOut(float t, int n) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * Power(t, n);
    // The second half is the out curve, scaled to run from 0.5 to 1: t = 0.75 with n = 2 gives u =
    // -0.5 and 1 - 0.5 * 0.25 = 0.875.
    const float u = t - 2.0f;
    return (n % 2 == 0) ? 1.0f - 0.5f * Power(u, n) : 0.5f * (Power(u, n) + 2.0f);
}

struct Named {
    Ease Value;
    const char* Name;
};

// Keep the order of the enum, because ToString uses the enum value as the index. The assert below
// compares the count, not the order.
constexpr Named kNames[] = {
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kEaseCount, "every ease needs a name");

} // namespace

float EaseValue(Ease ease, float t, float overshoot, float amplitude, float period) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Every curve is pinned at its ends, so loops and completion land exactly on the end values.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return PowerIn(t, 2);
    case Ease::OutQuad:
        // The same curve as PowerOut(t, 2), multiplied out.
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        return PowerInOut(t, 2);
    case Ease::InCubic:
        return PowerIn(t, 3);
    case Ease::OutCubic:
        return PowerOut(t, 3);
    case Ease::InOutCubic:
        return PowerInOut(t, 3);
    case Ease::InQuart:
        return PowerIn(t, 4);
    case Ease::OutQuart:
        return PowerOut(t, 4);
    case Ease::InOutQuart:
        return PowerInOut(t, 4);
    case Ease::InQuint:
        return PowerIn(t, 5);
    case Ease::OutQuint:
        return PowerOut(t, 5);
    case Ease::InOutQuint:
        return PowerInOut(t, 5);
    case Ease::InExpo:
        // At t = 0 the formula itself would give 2^-10, about 0.001; the early return above makes
        // it exactly 0.
        return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
        return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
    case Ease::InCirc:
        return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc:
        t -= 1.0f;
        return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
        t *= 2.0f;
        if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
        t -= 2.0f;
        return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InBack:
        return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::OutBack:
        t -= 1.0f;
        return t * t * ((overshoot + 1.0f) * t + overshoot) + 1.0f;
    case Ease::InOutBack: {
        // Each half is drawn at half height, so the pull is enlarged to make up for it. With the
        // default overshoot s is about 2.595, and the curve dips about 0.1 below 0, as InBack
        // does.
        const float s = overshoot * 1.525f;
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
        t -= 2.0f;
        return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    }
    case Ease::InElastic:
        // A period of zero or less selects the default, which also keeps the division by the
        // period valid.
        return ElasticIn(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::OutElastic:
        return ElasticOut(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic:
        return ElasticInOut(t, amplitude, period > 0.0f ? period : 0.45f);
    case Ease::InBounce:
        // The out curve turned around in both time and value.
        return 1.0f - BounceOut(1.0f - t);
    case Ease::OutBounce:
        return BounceOut(t);
    case Ease::InOutBounce:
        // Each half plays a whole bounce at half height: t = 0.25 gives (1 - 0.765625) * 0.5,
        // about 0.117.
        if (t < 0.5f) return (1.0f - BounceOut(1.0f - t * 2.0f)) * 0.5f;
        return BounceOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value that is not in the enum, which then plays as linear.
    return t;
}

const char* ToString(Ease ease) {
    const int index = static_cast<int>(ease);
    return index >= 0 && index < kEaseCount ? kNames[index].Name : "?";
}

std::optional<Ease> ParseEase(std::string_view name) {
    // The match is exact and case-sensitive: "outquad" finds nothing.
    for (const Named& entry : kNames) {
        if (name == entry.Name) return entry.Value;
    }
    return std::nullopt;
}

} // namespace Engine
