/*
 * Checks the random number generator, both as separate instances and as the shared static source.
 * Seeds are fixed, so each run draws the same numbers and the statistical checks cannot fail by
 * chance from one run to the next. Some tests compare exact sequences; others draw thousands of
 * values and check their limits and their spread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

#include "platform/scene/Random.h"

namespace {

using Engine::RandomGenerator;

TEST(Random, MatchesTheReferencePcg32Sequence) {
    // The first outputs of the reference PCG32 generator for seed 42 on stream 54.
    RandomGenerator rng;
    rng.Seed(42u, 54u);
    const std::vector<uint32_t> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                            0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    std::vector<uint32_t> actual;
    for (std::size_t i = 0; i < expected.size(); ++i) actual.push_back(rng.NextUInt());
    EXPECT_EQ(actual, expected);
}

TEST(Random, SameSeedSameSequenceDifferentSeedDifferentSequence) {
    RandomGenerator a(1234), b(1234), c(1235);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // Adds 1 for each differing pair. Two unrelated sequences may agree by chance now and
        // then, so the check below asks for more than 95 of 100.
        differences += x != c.NextUInt();
    }
    EXPECT_GT(differences, 95);
    a.Seed(1234);
    b.Seed(1234);
    EXPECT_EQ(a, b) << "reseeding restarts the sequence";
}

TEST(Random, SharedSourceRestartsWithInitState) {
    Engine::Random::InitState(7);
    const float v = Engine::Random::Value();
    const int i = Engine::Random::Range(0, 1000);
    const glm::vec2 p = Engine::Random::InsideUnitCircle();
    // The three draws must be repeated in the same order, because they take their numbers from one
    // common sequence. Exact equality is right even for floats, as the same arithmetic is
    // replayed.
    Engine::Random::InitState(7);
    EXPECT_EQ(Engine::Random::Value(), v);
    EXPECT_EQ(Engine::Random::Range(0, 1000), i);
    EXPECT_EQ(Engine::Random::InsideUnitCircle(), p);
}

struct IntRange {
    // Max is exclusive: {0, 2} yields 0 and 1.
    int Min, Max;
};

void PrintTo(const IntRange& r, std::ostream* os) {
    *os << "[" << r.Min << ", " << r.Max << ")";
}

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, StaysInsideHalfOpenRangeAndReachesBothEnds) {
    const IntRange r = GetParam();
    RandomGenerator rng(99);
    std::set<int> seen;
    // The widest case holds 49 values, so 4000 draws give each about 80 chances or more to come
    // up.
    for (int i = 0; i < 4000; ++i) {
        const int v = rng.Range(r.Min, r.Max);
        ASSERT_GE(v, r.Min);
        ASSERT_LT(v, r.Max);
        seen.insert(v);
    }
    // The set is sorted, so its first and last elements are the smallest and largest values drawn.
    EXPECT_EQ(*seen.begin(), r.Min);
    EXPECT_EQ(*seen.rbegin(), r.Max - 1);
    if (r.Max - r.Min <= 50) {
        EXPECT_EQ(static_cast<int>(seen.size()), r.Max - r.Min) << "every value comes up";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomIntRange,
                         ::testing::Values(IntRange{0, 2}, IntRange{0, 10}, IntRange{-5, 5},
                                           IntRange{-30, -20}, IntRange{1, 50}));

TEST(Random, EmptyOrReversedIntRangeGivesTheMinimum) {
    RandomGenerator rng(5);
    EXPECT_EQ(rng.Range(3, 3), 3);
    EXPECT_EQ(rng.Range(7, 2), 7);
    // A second generator with the same seed that has drawn nothing; equal next outputs prove that
    // the two calls above left the sequence untouched.
    RandomGenerator fresh(5);
    EXPECT_EQ(rng.NextUInt(), fresh.NextUInt()) << "an empty range consumes nothing";
}

TEST(Random, FloatsStayInClosedRangesAndSpreadEvenly) {
    RandomGenerator rng(2024);
    double sum = 0.0;
    int low = 0, high = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        low += v < 0.1f;
        high += v > 0.9f;
        const float r = rng.Range(-2.5f, 4.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 4.0f);
        // Unlike the integer version, reversed float limits still span the whole interval between
        // them.
        const float reversed = rng.Range(4.0f, -2.5f);
        ASSERT_GE(reversed, -2.5f);
        ASSERT_LE(reversed, 4.0f);
    }
    EXPECT_NEAR(sum / n, 0.5, 0.01);
    // A tenth of 20000 draws is 2000, with 400 allowed either way. Counting both tails catches a
    // lopsided spread that the mean alone would miss.
    EXPECT_NEAR(low, n / 10, n / 50);
    EXPECT_NEAR(high, n / 10, n / 50);
}

TEST(Random, PointsInsideTheUnitCircleCoverItEvenly) {
    RandomGenerator rng(11);
    int quadrants[4] = {0, 0, 0, 0};
    int inner = 0;
    const int n = 8000;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p = rng.InsideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        // The signs form the index: x >= 0 adds 1 and y >= 0 adds 2, so a point at upper left
        // lands in slot 2.
        ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
        inner += glm::dot(p, p) <= 0.25f; // radius 0.5 holds a quarter of the area
    }
    for (int q : quadrants) EXPECT_NEAR(q, n / 4, n / 25);
    // Expects 2000 of 8000, give or take 320. Picking the radius evenly would crowd the centre and
    // put about 4000 points here.
    EXPECT_NEAR(inner, n / 4, n / 25);
}

} // namespace
