#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/config/FloatCurve.h"

namespace {

using Modules::RP::Data::CurveKey;
using Modules::RP::Data::FloatCurve;

// Keys (time, value, in tangent, out tangent): a rise from 0 to 1 on [0, 1] leaving with slope 2 and
// arriving with slope 5, then a fall back to 0 on [1, 3] leaving flat and arriving with slope -1.
// The first key's in tangent and the last key's out tangent are never used.
FloatCurve RiseAndFall() {
    FloatCurve curve;
    curve.Keys = {{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 5.0f, 0.0f}, {3.0f, 0.0f, -1.0f, 7.0f}};
    return curve;
}

TEST(FloatCurveTest, MatchesHandComputedHermiteValues) {
    // Hermite basis at s: h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2,
    // h11 = s^3 - s^2; value = h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1.
    struct Case {
        float Time, Expected;
    };
    const Case cases[] = {
        {0.25f, 0.203125f}, // s = .25: h10 .140625 * 2 + h01 .15625 * 1 + h11 (-.046875) * 5
        {0.5f, 0.125f},     // s = .5: .125 * 2 + .5 + (-.125) * 5
        {1.5f, 0.9375f},    // dt = 2, s = .25: h00 .84375 + h11 (-.046875) * 2 * (-1)
        {2.0f, 0.75f},      // s = .5: .5 + (-.125) * 2 * (-1)
        {0.0f, 0.0f},       // on the keys: their values
        {1.0f, 1.0f},       //
        {3.0f, 0.0f},       //
        {-2.0f, 0.0f},      // clamped before the first key
        {9.0f, 0.0f},       // and after the last
    };
    const FloatCurve curve = RiseAndFall();
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.Time), c.Expected, 1e-6f) << c.Time;
}

TEST(FloatCurveTest, DegenerateCurvesStayFinite) {
    EXPECT_EQ(FloatCurve{}.Evaluate(0.5f), 0.0f);
    FloatCurve single;
    single.Keys = {{2.0f, 0.7f, 3.0f, 3.0f}};
    for (float t : {-1.0f, 2.0f, 5.0f}) EXPECT_EQ(single.Evaluate(t), 0.7f) << t;

    // Unchecked keys: two at the same time, and keys out of order.
    FloatCurve duplicate;
    duplicate.Keys = {{0.0f, 0.0f, 0.0f, 0.0f},
                      {0.5f, 1.0f, 0.0f, 0.0f},
                      {0.5f, 2.0f, 0.0f, 0.0f},
                      {1.0f, 3.0f, 0.0f, 0.0f}};
    FloatCurve unsorted;
    unsorted.Keys = {{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f, 0.0f}};
    for (float t = -0.5f; t <= 2.5f; t += 0.125f) {
        EXPECT_TRUE(std::isfinite(duplicate.Evaluate(t))) << t;
        EXPECT_TRUE(std::isfinite(unsorted.Evaluate(t))) << t;
    }
    EXPECT_EQ(FloatCurve{}.Evaluate(NAN), 0.0f);
}

TEST(FloatCurveTest, CheckReportsUnorderedTimesAndNonFiniteNumbers) {
    struct Case {
        std::string Name;
        std::vector<CurveKey> Keys;
        std::vector<std::string> Pointers;
    };
    const std::vector<Case> cases = {
        {"sorted", RiseAndFall().Keys, {}},
        {"empty", {}, {}},
        {"same time", {{0, 0, 0, 0}, {0, 1, 0, 0}}, {"/FlyCurve/Keys/1/Time"}},
        {"going back", {{0, 0, 0, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}}, {"/FlyCurve/Keys/2/Time"}},
        {"infinite tangent", {{0, 0, 0, INFINITY}, {1, 1, 0, 0}}, {"/FlyCurve/Keys/0/OutTangent"}},
        {"nan time", {{NAN, 0, 0, 0}}, {"/FlyCurve/Keys/0/Time"}},
    };
    for (const Case& c : cases) {
        FloatCurve curve;
        curve.Keys = c.Keys;
        Engine::ContentErrors errors;
        curve.Check(errors, "configs/game", "/FlyCurve");
        std::vector<std::string> pointers;
        for (const Engine::ContentError& e : errors.Items()) pointers.push_back(e.Pointer);
        EXPECT_EQ(pointers, c.Pointers) << c.Name << "\n" << errors.Format();
    }
}

} // namespace
