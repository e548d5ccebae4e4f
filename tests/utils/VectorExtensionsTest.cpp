/*
 * Table-driven checks of two vector helpers, `Where` and `MoveTowards`. The `Where` tests
 * overwrite chosen components of a base vector, with two or three components and with an optional
 * or missing base. The `MoveTowards` tests step from one point towards another and compare within
 * a small tolerance, except for a target nearer than the step, which has to match exactly.
 */
#include <gtest/gtest.h>

#include <optional>

#include "utils/VectorExtensions.h"

namespace {

using Modules::Utils::Where;

TEST(Where, ReplacesExactlyTheGivenComponents) {
    const glm::vec3 base(1.0f, 2.0f, 3.0f);
    struct Case {
        std::optional<float> X, Y, Z;
        glm::vec3 Expected;
    };
    // An empty optional keeps the base component, while an optional holding zero overwrites it.
    // That is why the row of three zeros expects (0, 0, 0) and not the base (1, 2, 3).
    const Case cases[] = {
        {{}, {}, {}, {1, 2, 3}},     {{}, 5.0f, {}, {1, 5, 3}},     {7.0f, {}, {}, {7, 2, 3}},
        {{}, {}, -1.0f, {1, 2, -1}}, {0.0f, 0.0f, 0.0f, {0, 0, 0}}, {9.0f, {}, 8.0f, {9, 2, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Where(base, c.X, c.Y, c.Z), c.Expected);
        EXPECT_EQ(Where(std::optional<glm::vec3>(base), c.X, c.Y, c.Z), c.Expected) << "optional base given";
    }
}

TEST(Where, TwoVectorForm) {
    const glm::vec2 base(1.0f, 2.0f);
    EXPECT_EQ(Where(base), base);
    // The braces pass an empty optional for x, so x keeps its 1 and only y changes to 5.
    EXPECT_EQ(Where(base, {}, 5.0f), glm::vec2(1.0f, 5.0f));
    EXPECT_EQ(Where(base, -3.0f), glm::vec2(-3.0f, 2.0f));
    EXPECT_EQ(Where(base, 4.0f, 6.0f), glm::vec2(4.0f, 6.0f));
}

TEST(Where, AMissingBaseCountsAsZero) {
    EXPECT_EQ(Where(std::nullopt, 4.0f), glm::vec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(Where(std::nullopt, {}, {}, 2.0f), glm::vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(Where(std::nullopt), glm::vec3(0.0f));
}

TEST(MoveTowardsPoint, StepsByAtMostTheDistanceAndLandsExactlyOnACloseTarget) {
    struct Case {
        glm::vec3 From, To;
        float Step;
        glm::vec3 Expected;
    };
    // In the "already there" row the distance is 0. Dividing by it would give NaN, which fails the
    // near-check below, so this row guards the zero-length direction.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, 2.5f, {0, 0, 2.5f}}, // partial step
        {{1, 1, 1}, {1, 1, 2}, 5.0f, {1, 1, 2}},     // overshoot stops on the target
        {{0, 0, 0}, {3, 0, 4}, 5.0f, {3, 0, 4}},     // exactly the distance
        {{2, 0, 0}, {2, 0, 0}, 1.0f, {2, 0, 0}},     // already there
        {{0, 0, 0}, {0, 0, 10}, 0.0f, {0, 0, 0}},    // no step
        {{0, 0, 0}, {0, 0, 10}, -1.0f, {0, 0, -1}},  // a negative step moves away
    };
    for (const Case& c : cases) {
        const glm::vec3 got = Modules::Utils::MoveTowards(c.From, c.To, c.Step);
        EXPECT_NEAR(glm::length(got - c.Expected), 0.0f, 1e-6f)
            << got.x << "," << got.y << "," << got.z << " for step " << c.Step;
    }
    // A target closer than the step is reached bit for bit (no normalisation round-off).
    const glm::vec3 target(0.1f, 0.7f, -0.3f);
    EXPECT_EQ(Modules::Utils::MoveTowards({0.2f, 0.5f, 0.1f}, target, 1.0f), target);
}

} // namespace
