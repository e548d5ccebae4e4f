#pragma once
// The coins a finished level pays on top of the collected round reward: the base coins of the
// outcome, raised by the bought money upgrades.
#include <cstdint>

namespace Modules::RP::EventHandlers {

// round(moneyUpgradeValue * (coins * moneyBought) + coins): the product of the two counts is exact,
// the rest is single-precision, and halves round to the even neighbour. Results beyond the 32-bit
// range are clamped to it.
int32_t LevelReward(float moneyUpgradeValue, int32_t coins, int32_t moneyBought);

} // namespace Modules::RP::EventHandlers
