#pragma once
// The prices and shown bonuses of the three permanent upgrades for the counts bought so far. Health
// and coins cost their base price times (bought + 1); damage costs its base price times the count
// bought, so the first damage upgrade is free. Products beyond the 32-bit range are clamped to it.
#include <cstdint>

#include "data/config/GameConfig.h"
#include "game/upgrades/BoughtUpgradeType.h"
#include "game/upgrades/PlayerUpgrades.h"

namespace Modules::RP::PlayerUpgrade {

// The number of upgrades of `type` bought so far.
int32_t& BoughtCount(Data::PlayerUpgrades& upgrades, Data::BoughtUpgradeType type);
// The price of the next purchase of `type` with `bought` already bought.
int32_t NextPrice(const Data::GameConfig& config, Data::BoughtUpgradeType type, int32_t bought);
// The total bonus (a fraction) of `bought` upgrades of `type`.
float BoughtValue(const Data::GameConfig& config, Data::BoughtUpgradeType type, int32_t bought);

} // namespace Modules::RP::PlayerUpgrade

namespace Modules::RP::PlayerUpgrade::UI {
class UpgradesShopUI;
// Shows the price and bonus of `type` for the current count on `shop`'s offer of that type.
void UpdateOffer(UpgradesShopUI& shop, const Data::GameConfig& config, Data::PlayerUpgrades& upgrades,
                 Data::BoughtUpgradeType type, bool animate);
} // namespace Modules::RP::PlayerUpgrade::UI
