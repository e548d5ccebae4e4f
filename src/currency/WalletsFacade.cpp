/*
 * Builds the wallets, hands out checked references to them and carries out the transfers. The
 * transfers go through Wallet::SetAmount, so each balance they set is saved at once, and announced
 * while a world is bound.
 */
#include "currency/WalletsFacade.h"

#include "platform/services/Assert.h"

namespace Modules::Currency {

WalletsFacade::WalletsFacade(int count, Ecs::World* world) {
    RAMPART_ASSERT(count >= 0, "WalletsFacade: negative wallet count");
    // With the room reserved, emplace_back never reallocates while the wallets are built.
    _wallets.reserve(static_cast<std::size_t>(count));
    for (int32_t id = 0; id < count; ++id) {
        Wallet& wallet = _wallets.emplace_back(world, id);
        // The session wallets are saved on every change but deliberately not restored.
        if (id != static_cast<int32_t>(WalletType::RoundReward) &&
            id != static_cast<int32_t>(WalletType::OfflineEarnings))
            wallet.Load();
    }
}

void WalletsFacade::BindWorld(Ecs::World* world) {
    for (Wallet& wallet : _wallets) wallet.SetWorld(world);
}

bool WalletsFacade::Has(WalletType type) const {
    // Compared as signed 64-bit numbers, so a type of -1 is refused instead of wrapping to a huge
    // index.
    const auto index = static_cast<int64_t>(type);
    return index >= 0 && index < static_cast<int64_t>(_wallets.size());
}

Wallet& WalletsFacade::Get(WalletType type) {
    RAMPART_ASSERT(Has(type), "WalletsFacade::Get: no wallet with this index");
    return _wallets[static_cast<std::size_t>(type)];
}

const Wallet& WalletsFacade::Get(WalletType type) const {
    RAMPART_ASSERT(Has(type), "WalletsFacade::Get: no wallet with this index");
    return _wallets[static_cast<std::size_t>(type)];
}

void WalletsFacade::Save() const {
    for (const Wallet& wallet : _wallets) wallet.Save();
}

void WalletsFacade::Load() {
    for (Wallet& wallet : _wallets) wallet.Load();
}

void WalletsFacade::AddRoundReward(int32_t amount) {
    Wallet& reward = RoundReward();
    reward.SetAmount(AddAmounts(reward.Amount(), amount));
}

// Player 10 and OfflineEarnings 5 become 15 and 0, with Player saved first.
void WalletsFacade::ConsumeOfflineEarnings() {
    OfflineEarnings().TransitAll(Player());
}

// Not repeatable without effect: with Player 10 and a reward of 5, one call gives 15 and a second
// gives 20, unless ClearReward runs in between.
void WalletsFacade::TransitRewardToPlayer() {
    Wallet& player = Player();
    player.SetAmount(AddAmounts(player.Amount(), RoundReward().Amount()));
}

void WalletsFacade::ClearReward() {
    RoundReward().SetAmount(0);
}

} // namespace Modules::Currency
