#pragma once
// A named amount of coins. Every change is written to the key-value store at once (and flushed) and,
// while the wallet knows a world, announced with a CurrencyChangedSignal on a new entity, so labels
// refresh in the frame of the change. No bounds are enforced: callers check affordability.
// Limitations: the world is not owned; unbind it (SetWorld(nullptr)) before it goes away.
#include <cstdint>
#include <string>
#include <string_view>

namespace Ecs {
class World;
}

namespace Modules::Currency {

// a + b, saturated at the ends of the 32-bit range: a stored amount near the limit stays at the
// limit instead of wrapping to a negative balance.
inline int32_t AddAmounts(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + int64_t{b};
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

class Wallet {
public:
    // Prefix of a wallet's storage key; the identifier follows in decimal ("c_wallet_0").
    static constexpr std::string_view WALLET_SAVE_KEY = "c_wallet_";

    // A wallet that announces its changes to `world` (nullptr: to nobody).
    Wallet(Ecs::World* world, int32_t id) : _id(id), _world(world) {}
    // A wallet without a world.
    explicit Wallet(int32_t id) : _id(id) {}

    // The current amount.
    int32_t Amount() const { return _amount; }
    // Stores the amount, announces the change (with a world) and saves it.
    void SetAmount(int32_t amount);
    // The identifier (also the wallet's index in the facade).
    int32_t ID() const { return _id; }
    // The key this wallet is stored under.
    std::string SaveKey() const;

    // Writes the amount under its key and flushes the store.
    void Save() const;
    // Reads the amount from its key (0 when absent); announces nothing and saves nothing.
    void Load();
    // Moves everything into `target`: target += this, then this = 0 (two changes, target first).
    void TransitAll(Wallet& target);
    // Sets (or clears, with nullptr) the world changes are announced to.
    void SetWorld(Ecs::World* world) { _world = world; }
    // The world changes are announced to, or nullptr.
    Ecs::World* GetWorld() const { return _world; }

private:
    int32_t _amount = 0;
    int32_t _id = 0;
    Ecs::World* _world = nullptr;
};

} // namespace Modules::Currency
