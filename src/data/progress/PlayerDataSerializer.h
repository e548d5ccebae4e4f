#pragma once
// The archer's saved state in the current key-value store (Engine::Prefs): health carried into the
// next level, the bonus levels of the current world, the bought permanent upgrades and the stock of
// bought barrels. Every write is flushed at once; nothing is cached, every getter reads the store.
// Arrays are indexed by PlayerUpgradeType / BoughtUpgradeType. A corrupt stored array reads as an
// empty one, so index arrays through ElementAt / SetElement, which treat missing elements as 0.
// Limitations: static state; main thread only; a store that cannot be written is not detected.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/upgrades/BoughtUpgradeType.h"
#include "game/upgrades/PlayerUpgradeType.h"

namespace Modules::RP::Data {

class PlayerDataSerializer {
public:
    static constexpr std::string_view PLAYER_HP_SAVE_KEY = "rk_wall_player_hp";
    static constexpr std::string_view BONUSES_SAVE_KEY = "rk_wall_player_bonuses";
    static constexpr std::string_view BOUGHT_UPGRADES_SAVE_KEY = "rk_wall_player_bought_upgrades";
    static constexpr std::string_view BOUGHT_BARREL_SAVE_KEY = "rak_wall_player_bought_barrel";
    // Saved health meaning "none saved": the archer keeps the health it was created with.
    static constexpr float NON_HP = -999.0f;

    // Every bonus type in declaration order (the bonus array's layout).
    static constexpr std::array<PlayerUpgradeType, PlayerUpgradeTypeCount> PlayerUpgradeAsArray = [] {
        std::array<PlayerUpgradeType, PlayerUpgradeTypeCount> all{};
        for (int32_t i = 0; i < PlayerUpgradeTypeCount; ++i) all[i] = static_cast<PlayerUpgradeType>(i);
        return all;
    }();

    // The saved health, or NON_HP when none is saved or (reported once) when it is not above 0.
    static float GetHP();
    // Saves the health and flushes.
    static void SaveHP(float currentHP);

    // The bonus levels (a fresh array); 15 zeros when none are saved or (reported)
    // one is negative, empty when the stored text is bad.
    static std::vector<int32_t> GetBonuses();
    // Saves the bonus levels and flushes.
    static void SaveBonuses(std::span<const int32_t> bonuses);
    // Deletes the saved bonus levels and flushes; GetBonuses then returns zeros.
    static void ResetBonuses();

    // The bought-upgrade counts (a fresh array); 3 zeros when none are saved or (reported)
    // one is negative, empty when the stored text is bad.
    static std::vector<int32_t> GetBoughtUpgrades();
    // Saves the bought-upgrade counts and flushes.
    static void SetBoughtUpgrades(std::span<const int32_t> upgrades);

    // Stores GetBarrelsBought() + numberOfBarrels (+1 a purchase, -1 a barrel used; not clamped) and
    // flushes.
    static void AddBarrelsBought(int32_t numberOfBarrels);
    // The barrel stock, 0 when none is saved.
    static int32_t GetBarrelsBought();

    // The element at index, or 0 when the array is too short (only after a corrupt stored value).
    static int32_t ElementAt(std::span<const int32_t> array, int32_t index);
    static int32_t ElementAt(std::span<const int32_t> array, PlayerUpgradeType type) {
        return ElementAt(array, static_cast<int32_t>(type));
    }
    static int32_t ElementAt(std::span<const int32_t> array, BoughtUpgradeType type) {
        return ElementAt(array, static_cast<int32_t>(type));
    }
    // Sets the element at index (>= 0), first growing a too-short array with zeros.
    static void SetElement(std::vector<int32_t>& array, int32_t index, int32_t value);
    static void SetElement(std::vector<int32_t>& array, PlayerUpgradeType type, int32_t value) {
        SetElement(array, static_cast<int32_t>(type), value);
    }
    static void SetElement(std::vector<int32_t>& array, BoughtUpgradeType type, int32_t value) {
        SetElement(array, static_cast<int32_t>(type), value);
    }
};

} // namespace Modules::RP::Data
