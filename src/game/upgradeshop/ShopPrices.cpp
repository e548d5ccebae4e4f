/*
 * Turns the count of a bought upgrade into its next price and total bonus, and passes both to the
 * matching shop offer. BoughtCount picks the counter, NextPrice and BoughtValue compute from the
 * config and that count, and UpdateOffer chains the three. UpgradeBoughtProcessing charges by the
 * same NextPrice, so the shown and the paid price follow one rule.
 */
#include "game/upgradeshop/ShopPrices.h"

#include <algorithm>
#include <limits>

namespace Modules::RP::PlayerUpgrade {

namespace {
// Multiplies in 64 bits, where two 32-bit factors cannot overflow, and then clamps: 2,000,000 x
// 2,000 gives 2,147,483,647 instead of wrapping round.
int32_t ClampedProduct(int64_t a, int64_t b) {
    const int64_t product = a * b;
    return static_cast<int32_t>(std::clamp<int64_t>(product, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
} // namespace

// Returns a reference into the record, so a caller can raise the count through it. A type outside
// the enumeration yields the health counter.
int32_t& BoughtCount(Data::PlayerUpgrades& upgrades, Data::BoughtUpgradeType type) {
    switch (type) {
    case Data::BoughtUpgradeType::Damage:
        return upgrades.DamageBought;
    case Data::BoughtUpgradeType::Money:
        return upgrades.MoneyBought;
    case Data::BoughtUpgradeType::Health:
    default:
        return upgrades.HealthBought;
    }
}

int32_t NextPrice(const Data::GameConfig& config, Data::BoughtUpgradeType type, int32_t bought) {
    switch (type) {
    case Data::BoughtUpgradeType::Damage:
        return ClampedProduct(config.DamageUpgradeCost, bought);
    case Data::BoughtUpgradeType::Money:
        // The count is widened before 1 is added, so even the largest 32-bit count does not
        // overflow. With a base cost of 100 and 2 bought, the price is 300.
        return ClampedProduct(config.MoneyUpgradeCost, int64_t{bought} + 1);
    case Data::BoughtUpgradeType::Health:
    default:
        return ClampedProduct(config.HealthUpgradeCost, int64_t{bought} + 1);
    }
}

float BoughtValue(const Data::GameConfig& config, Data::BoughtUpgradeType type, int32_t bought) {
    switch (type) {
    case Data::BoughtUpgradeType::Damage:
        return config.DamageUpgradeValue * static_cast<float>(bought);
    case Data::BoughtUpgradeType::Money:
        return config.MoneyUpgradeValue * static_cast<float>(bought);
    case Data::BoughtUpgradeType::Health:
    default:
        return config.HealthUpgradeValue * static_cast<float>(bought);
    }
}

} // namespace Modules::RP::PlayerUpgrade

#include "game/upgradeshop/UpgradesShopUI.h"

namespace Modules::RP::PlayerUpgrade::UI {

// This switch has no default, so a type outside the enumeration changes no offer.
void UpdateOffer(UpgradesShopUI& shop, const Data::GameConfig& config, Data::PlayerUpgrades& upgrades,
                 Data::BoughtUpgradeType type, bool animate) {
    const int32_t bought = BoughtCount(upgrades, type);
    const int32_t price = NextPrice(config, type, bought);
    const float value = BoughtValue(config, type, bought);
    switch (type) {
    case Data::BoughtUpgradeType::Health:
        shop.UpdateHealthButton(price, value, animate);
        break;
    case Data::BoughtUpgradeType::Damage:
        shop.UpdateDamageButton(price, value, animate);
        break;
    case Data::BoughtUpgradeType::Money:
        shop.UpdateMoneyButton(price, value, animate);
        break;
    }
}

} // namespace Modules::RP::PlayerUpgrade::UI
