#include "game/upgradeshop/UpdateShopsAvailableSystem.h"

namespace Modules::RP::UI::Systems {

void UpdateShopsAvailableSystem::Run(Ecs::Systems&) {
    if (_barrelSpawned.Count() > 0) {
        UpdateBarrelShop();
        for (int entity : _barrelSpawned) _world->Del<InteractionObject::Components::BarrelShopSpawnedTag>(entity);
    }
    if (_changed.Count() == 0) return;
    const int coins = _wallets->Player().Amount();
    for (int entity : _upgradeShops)
        if (PlayerUpgrade::UI::UpgradesShopUI* shop =
                _upgradeShops.Get<PlayerUpgrade::UI::UpgradesShopUIView>(entity).View.Get())
            shop->SetCurrentMoney(coins);
    UpdateBarrelShop();
}

void UpdateShopsAvailableSystem::UpdateBarrelShop() {
    // Gap for the merge with the barrel shop: for every BarrelShopUIView, call its shop's
    // SetAvailable(_wallets->Player().Amount() >= _config->BarrelCost). The barrel shop's screen
    // extension and its view component are not part of this branch.
}

} // namespace Modules::RP::UI::Systems
