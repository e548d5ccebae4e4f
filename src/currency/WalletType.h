#pragma once
// The wallets of the game: each value is a wallet's identifier and its index in the facade.
#include <cstdint>

namespace Modules::Currency {

enum class WalletType : int32_t {
    Player = 0,          // the coins the player spends; restored from storage at start-up
    RoundReward = 1,     // the current round's reward; starts at 0 every session
    OfflineEarnings = 2, // coins earned while away; starts at 0 every session
};

} // namespace Modules::Currency
