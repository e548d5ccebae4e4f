/*
 * Answers two questions for an offer between levels: whether the level has a fixed one, and
 * otherwise which types may be drawn at random. Both are lookups in authored lists and change
 * nothing. Despite its name, GetThreeBonuses returns all the candidates; shuffling and cutting
 * them to three is the caller's job.
 */
#include "game/bonuses/BonusOffers.h"

#include "data/progress/PlayerDataSerializer.h"

namespace Modules::RP::Data {

const BonusesAtWave* PlayerBonusesAtLevelConfig::GetConfig(int world, int wave) const {
    for (const BonusesAtWorld& entry : Config) {
        if (entry.World != world) continue;
        for (const BonusesAtWave& offer : entry.Config)
            if (offer.Wave == wave) return &offer;
    }
    return nullptr;
}

std::vector<PlayerUpgradeType> BonusesRandomConfig::GetThreeBonuses(int wave,
                                                                    std::span<const int32_t> bonuses) const {
    switch (wave % 3) { // the remainder keeps the dividend's sign: negative waves match no list
    // Waves 3, 6 and 9 land here; wave 4 leaves remainder 1 and wave 5 remainder 2.
    case 0:
        return GetThreeBonusesHelper(bonuses, Weak);
    case 1:
        return GetThreeBonusesHelper(bonuses, Strong);
    case 2:
        return GetThreeBonusesHelper(bonuses, Normal);
    default:
        return {};
    }
}

std::vector<PlayerUpgradeType>
BonusesRandomConfig::GetThreeBonusesHelper(std::span<const int32_t> bonuses,
                                           std::span<const PlayerUpgradeType> list) {
    std::vector<PlayerUpgradeType> candidates;
    // A type at level 2 stays and one at level 3 drops out. The result can hold fewer than three
    // entries or none, so the caller needs a fallback.
    for (PlayerUpgradeType type : list)
        if (type == PlayerUpgradeType::Money || type == PlayerUpgradeType::Heal ||
            PlayerDataSerializer::ElementAt(bonuses, type) < MaxOfferedLevel)
            candidates.push_back(type);
    return candidates;
}

} // namespace Modules::RP::Data
