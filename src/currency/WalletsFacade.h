#pragma once
// The fixed set of wallets the game uses (wallet i has identifier i) and the few transfers it needs.
// Exactly one facade serves the game: the application container's, or one the currency provider makes.
// Building a facade reads the Player wallet (and any wallet past OfflineEarnings) from storage; the
// RoundReward and OfflineEarnings wallets start at 0 every session unless Load is called.
// Limitations: the world is not owned (see Wallet); asking for a wallet the facade lacks is a
// programmer error.
#include <cstdint>
#include <vector>

#include "currency/Wallet.h"
#include "currency/WalletType.h"

namespace Modules::Currency {

class WalletsFacade {
public:
    // `count` wallets without a world.
    explicit WalletsFacade(int count) : WalletsFacade(count, nullptr) {}
    // `count` wallets bound to `world`.
    WalletsFacade(int count, Ecs::World* world);

    // Binds (or unbinds, with nullptr) every wallet to `world`.
    void BindWorld(Ecs::World* world);

    // The wallet with the index of `type`.
    Wallet& Get(WalletType type);
    const Wallet& Get(WalletType type) const;
    // True when the facade has a wallet with the index of `type`.
    bool Has(WalletType type) const;
    // The wallets 0, 1 and 2.
    Wallet& Player() { return Get(WalletType::Player); }
    Wallet& RoundReward() { return Get(WalletType::RoundReward); }
    Wallet& OfflineEarnings() { return Get(WalletType::OfflineEarnings); }
    // Every wallet, in index order.
    std::vector<Wallet>& Wallets() { return _wallets; }
    const std::vector<Wallet>& Wallets() const { return _wallets; }

    // Save of every wallet, in index order.
    void Save() const;
    // Load of every wallet, in index order (RoundReward and OfflineEarnings too).
    void Load();

    // RoundReward += amount.
    void AddRoundReward(int32_t amount);
    // Moves all of OfflineEarnings into Player.
    void ConsumeOfflineEarnings();
    // Player += RoundReward; the reward itself stays as it is.
    void TransitRewardToPlayer();
    // RoundReward = 0.
    void ClearReward();

private:
    std::vector<Wallet> _wallets;
};

} // namespace Modules::Currency
