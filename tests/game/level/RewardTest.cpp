/*
 * Checks the level payout as a pure function of the upgrade value, the base coins and the number
 * of upgrades bought. The result is the base plus the product of all three, rounded to the nearest
 * integer with halves going to the even neighbour. One table covers rounding and negative values,
 * the second test covers large magnitudes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/level/LevelReward.h"

namespace {

using Modules::RP::EventHandlers::LevelReward;

TEST(LevelReward, RoundsHalvesToEvenAndKeepsTheBaseWithoutUpgrades) {
    struct Case {
        float value;
        int32_t coins;
        int32_t bought;
        int32_t expected;
    };
    const Case cases[] = {
        {0.7f, 20, 0, 20},                     // no money upgrade: exactly the base
        {0.7f, 5, 0, 5},    {0.5f, 20, 3, 50}, // 30 + 20
        {0.25f, 2, 1, 2},                      // 2.5 -> 2
        {0.25f, 6, 1, 8},                      // 7.5 -> 8
        {0.25f, 10, 1, 12},                    // 12.5 -> 12
        {0.25f, 14, 1, 18},                    // 17.5 -> 18
        {0.3f, 10, 1, 13},                     // 13 (3.0000001 in float)
        {0.26f, 10, 1, 13},                    // 12.6 -> 13
        {0.24f, 10, 1, 12},                    // 12.4 -> 12
        {0.1f, 0, 100, 0},  {-0.25f, 2, 1, 2}, // 1.5 -> 2
        {-0.75f, 2, 1, 0},                     // 0.5 -> 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " x " << c.coins << " x " << c.bought);
        EXPECT_EQ(LevelReward(c.value, c.coins, c.bought), c.expected);
    }
}

TEST(LevelReward, ProductOfCountsDoesNotOverflowAndResultIsClamped) {
    // 100000 * 100000 exceeds 32 bits; the product is taken exactly before the float arithmetic.
    EXPECT_EQ(LevelReward(1e-5f, 100000, 100000), 100000 + 100000);
    // 1e9 times 1,000,000 is about 1e15, far outside int32_t. Converting such a float without
    // clamping is undefined behaviour in C++, so both ends of the range are pinned.
    EXPECT_EQ(LevelReward(1e9f, 1000, 1000), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(LevelReward(-1e9f, 1000, 1000), std::numeric_limits<int32_t>::min());
}

} // namespace
