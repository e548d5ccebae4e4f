/*
 * Gives each newly tagged shop its first prices and covers, then clears the tag.
 */
#include "game/upgradeshop/UpgradesShopInit.h"

#include "game/upgradeshop/ShopPrices.h"

namespace Modules::RP::PlayerUpgrade::UI::Systems {

void UpgradesShopInit::Run(Ecs::Systems&) {
    if (_spawned.Count() == 0) return;
    const int coins = _wallets->Player().Amount();
    for (int entity : _spawned) {
        if (UpgradesShopUI* shop = _spawned.Get<UpgradesShopUIView>(entity).View.Get()) {
            for (auto type : {Data::BoughtUpgradeType::Health, Data::BoughtUpgradeType::Damage,
                              Data::BoughtUpgradeType::Money})
                UpdateOffer(*shop, *_config, *_upgrades, type, false);
            // Must follow the offer updates, because the covers compare the coins with the prices
            // just set.
            shop->SetCurrentMoney(coins);
        }
        // Done even when the view is null, so that entity is not visited again.
        _world->Del<Components::UpgradesShopUISpawnedTag>(entity);
    }
}

} // namespace Modules::RP::PlayerUpgrade::UI::Systems
