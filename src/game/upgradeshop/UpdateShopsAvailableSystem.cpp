#include "game/upgradeshop/UpdateShopsAvailableSystem.h"

#include "game/interaction/BarrelShopUI.h"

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
    // The barrel shop's covers follow the same rule as the upgrades': shown while a barrel costs more
    // than the player has.
    const bool affordable = _wallets->Player().Amount() >= _config->BarrelCost;
    for (int entity : _barrelShops)
        if (InteractionObject::UI::BarrelShopUI* shop =
                _barrelShops.Get<InteractionObject::Components::BarrelShopUIView>(entity).View.Get())
            shop->SetAvailable(affordable);
}

} // namespace Modules::RP::UI::Systems
