/*
 * Works in single precision and then turns the result into a 32-bit integer by explicit checks, so
 * that no NaN and no value outside the integer's range reaches the final cast.
 */
#include "game/level/LevelReward.h"

#include <cmath>
#include <limits>

namespace Modules::RP::EventHandlers {

int32_t LevelReward(float moneyUpgradeValue, int32_t coins, int32_t moneyBought) {
    const int64_t product = int64_t{coins} * int64_t{moneyBought};
    const float reward = moneyUpgradeValue * static_cast<float>(product) + static_cast<float>(coins);
    if (std::isnan(reward)) return 0;
    // Halves to the even neighbour, whatever the floating-point rounding mode.
    const float floor = std::floor(reward);
    // An infinite reward gives NaN here; both comparisons below are then false and the infinity
    // goes on to the clamps.
    const float fraction = reward - floor;
    float rounded = floor;
    // 2.5 stays at 2 because 2 is even; 3.5 has the odd floor 3 and becomes 4.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(floor, 2.0f) != 0.0f)) rounded = floor + 1.0f;
    if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

} // namespace Modules::RP::EventHandlers
