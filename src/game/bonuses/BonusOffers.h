#pragma once
// The authored bonus offers between levels: fixed offers for given levels of given worlds, and three
// candidate lists for random offers, chosen by the level's place within its world (wave modulo 3:
// 0 Weak, 1 Strong, 2 Normal). A random candidate must be below the maximum offered level, except
// Money and Heal, which are always candidates.
#include <cstdint>
#include <span>
#include <vector>

#include "game/upgrades/PlayerUpgradeType.h"
#include "platform/content/Asset.h"

namespace Modules::RP::Data {

// The fixed offer of one level: the left, middle and right button.
struct BonusesAtWave {
    int32_t Wave = 0; // level number within the world, 1-based
    PlayerUpgradeType First{};
    PlayerUpgradeType Second{};
    PlayerUpgradeType Third{};
};

// The fixed offers of one world.
struct BonusesAtWorld {
    int32_t World = 0; // 1-based
    std::vector<BonusesAtWave> Config;
};

class PlayerBonusesAtLevelConfig : public Engine::Asset {
public:
    std::vector<BonusesAtWorld> Config;

    // The first offer for (world, wave), searching every entry of that world in order; nullptr when
    // there is none (the offer is then random).
    const BonusesAtWave* GetConfig(int world, int wave) const;
};

class BonusesRandomConfig : public Engine::Asset {
public:
    // A bonus at this level or above is no longer offered at random (Money and Heal aside).
    static constexpr int32_t MaxOfferedLevel = 3;

    std::vector<PlayerUpgradeType> Weak;
    std::vector<PlayerUpgradeType> Normal;
    std::vector<PlayerUpgradeType> Strong;

    // The candidates for the level `wave` of a world with the bonus levels `bonuses` (missing levels
    // read 0); a negative wave gives none.
    std::vector<PlayerUpgradeType> GetThreeBonuses(int wave, std::span<const int32_t> bonuses) const;
    // The entries of `list`, in order and with duplicates, that are below MaxOfferedLevel or are Money
    // or Heal.
    static std::vector<PlayerUpgradeType> GetThreeBonusesHelper(std::span<const int32_t> bonuses,
                                                                std::span<const PlayerUpgradeType> list);
};

} // namespace Modules::RP::Data
