// The easing curves against an independent implementation of the same equations.
#include <cstdint> // the oracle's headers need it first with GCC 12

#include <tweeny/easing.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/tween/Ease.h"

namespace {

using Engine::Ease;

struct OracleCase {
    Ease Curve;
    // The oracle's easings are of distinct types; std::function gives them one signature so that
    // they fit in one table.
    std::function<float(float)> Oracle;
    bool OracleMissesEnds; // the oracle leaves out the classic end guards (expo)
};

// Start 0 and end 1 turn the oracle's interpolation into the bare curve, so its result compares
// directly with EaseValue at the same t.
template <class E> std::function<float(float)> Of(E easing) {
    return [easing](float t) { return easing.run(t, 0.0f, 1.0f); };
}

std::vector<OracleCase> Cases() {
    using tweeny::easing;
    return {
        {Ease::Linear, Of(easing::linear), false},
        {Ease::InSine, Of(easing::sinusoidalIn), false},
        {Ease::OutSine, Of(easing::sinusoidalOut), false},
        {Ease::InOutSine, Of(easing::sinusoidalInOut), false},
        {Ease::InQuad, Of(easing::quadraticIn), false},
        {Ease::OutQuad, Of(easing::quadraticOut), false},
        {Ease::InOutQuad, Of(easing::quadraticInOut), false},
        {Ease::InCubic, Of(easing::cubicIn), false},
        {Ease::OutCubic, Of(easing::cubicOut), false},
        {Ease::InOutCubic, Of(easing::cubicInOut), false},
        {Ease::InQuart, Of(easing::quarticIn), false},
        {Ease::OutQuart, Of(easing::quarticOut), false},
        {Ease::InOutQuart, Of(easing::quarticInOut), false},
        {Ease::InQuint, Of(easing::quinticIn), false},
        {Ease::OutQuint, Of(easing::quinticOut), false},
        {Ease::InOutQuint, Of(easing::quinticInOut), false},
        {Ease::InExpo, Of(easing::exponentialIn), true},
        {Ease::OutExpo, Of(easing::exponentialOut), true},
        {Ease::InOutExpo, Of(easing::exponentialInOut), true},
        {Ease::InCirc, Of(easing::circularIn), false},
        {Ease::OutCirc, Of(easing::circularOut), false},
        {Ease::InOutCirc, Of(easing::circularInOut), false},
        {Ease::InBack, Of(easing::backIn), false},
        {Ease::OutBack, Of(easing::backOut), false},
        {Ease::InOutBack, Of(easing::backInOut), false},
        {Ease::InElastic, Of(easing::elasticIn), false},
        {Ease::OutElastic, Of(easing::elasticOut), false},
        {Ease::InOutElastic, Of(easing::elasticInOut), false},
        {Ease::InBounce, Of(easing::bounceIn), false},
        {Ease::OutBounce, Of(easing::bounceOut), false},
        {Ease::InOutBounce, Of(easing::bounceInOut), false},
    };
}

TEST(Ease, EveryCurveMatchesTheOracleOnAGrid) {
    const std::vector<OracleCase> cases = Cases();
    // Ties the table to the enum: raising kEaseCount for a new curve fails here until a row is
    // added for it.
    ASSERT_EQ(static_cast<int>(cases.size()), Engine::kEaseCount);
    for (const OracleCase& c : cases) {
        SCOPED_TRACE(Engine::ToString(c.Curve));
        constexpr int kSteps = 80; // steps of 1/80 hit every piece of the bounce and in-out curves
        for (int i = 0; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            // Without a guard, 2^(10(t - 1)) gives about 0.00098 at t = 0, far outside the 2e-5
            // tolerance. The expo curves are therefore compared at steps 1 to 79, and their ends
            // are left to the next test.
            if (c.OracleMissesEnds && (i == 0 || i == kSteps)) continue;
            EXPECT_NEAR(Engine::EaseValue(c.Curve, t), c.Oracle(t), 2e-5f) << "t = " << t;
        }
    }
}

// The cast relies on the Ease values running from 0 to kEaseCount - 1 without gaps. Equality is
// exact, so a curve that merely lands near 0 or 1 fails. Inputs of -0.5 and 1.5 must give the end
// values, not an extrapolation.
TEST(Ease, EveryCurveIsPinnedAtBothEndsAndClampsOutside) {
    for (int i = 0; i < Engine::kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(Engine::ToString(ease));
        EXPECT_EQ(Engine::EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(Engine::EaseValue(ease, 1.0f), 1.0f);
        EXPECT_EQ(Engine::EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(Engine::EaseValue(ease, 1.5f), 1.0f);
    }
}

// The back-in curve is t * t * ((s + 1) * t - s), where s is the overshoot, so s = 0 leaves t
// cubed.
TEST(Ease, OvershootShapesTheBackCurves) {
    // With no overshoot the back-in curve is the cubic one; the default dips below zero by about 0.1.
    for (float t : {0.2f, 0.5f, 0.8f})
        EXPECT_NEAR(Engine::EaseValue(Ease::InBack, t, 0.0f), t * t * t, 1e-6f);
    float lowest = 1.0f;
    for (int i = 0; i <= 100; ++i) lowest = std::min(lowest, Engine::EaseValue(Ease::InBack, i / 100.0f));
    EXPECT_NEAR(lowest, -0.1002f, 1e-3f);
    // At t = 0.3 an overshoot of 3 gives 0.09 * (1.2 - 3) = -0.162, deeper than the default curve
    // goes anywhere.
    EXPECT_LT(Engine::EaseValue(Ease::InBack, 0.3f, 3.0f), Engine::EaseValue(Ease::InBack, 0.3f));
}

// Overshoot comes before amplitude and period in the argument list, so its default is passed to
// reach them. At t = 0.1 the classic curve is at about 1.25; amplitude 2 lifts it to 2, and period
// 0.6 lowers it to 0.75.
TEST(Ease, ElasticAmplitudeAndPeriodChangeTheCurve) {
    const float classic = Engine::EaseValue(Ease::OutElastic, 0.1f);
    EXPECT_NE(Engine::EaseValue(Ease::OutElastic, 0.1f, Engine::kDefaultOvershoot, 2.0f), classic);
    EXPECT_NE(Engine::EaseValue(Ease::OutElastic, 0.1f, Engine::kDefaultOvershoot, 1.0f, 0.6f), classic);
    // An amplitude below 1 behaves as 1.
    EXPECT_EQ(Engine::EaseValue(Ease::OutElastic, 0.1f, Engine::kDefaultOvershoot, 0.5f), classic);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < Engine::kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        // Two curves sharing a name would fail here, since a name parses back to one curve.
        EXPECT_EQ(Engine::ParseEase(Engine::ToString(ease)), ease);
    }
    // Matching is case-sensitive, and a failed lookup yields an empty optional rather than a
    // fallback curve.
    EXPECT_EQ(Engine::ParseEase("outquad"), std::nullopt);
    EXPECT_EQ(Engine::ParseEase(""), std::nullopt);
}

} // namespace
