#pragma once
// Keeps the shops' "cannot afford" covers right: a newly prepared barrel shop is updated once, and
// in every frame in which some wallet changed every upgrade shop gets the player's coins and the
// barrel shop is updated again. Runs late in the frame, after every purchase and payment.
#include "currency/Components.h"
#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/interaction/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/upgradeshop/UpgradesShopUI.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::UI::Systems {

class UpdateShopsAvailableSystem final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_wallets)(_changed)(_barrelSpawned)(_upgradeShops)(_barrelShops); }
    void Run(Ecs::Systems& systems) override;

private:
    void UpdateBarrelShop();

    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Currency::WalletsFacade> _wallets;
    Ecs::FilterInject<Ecs::Inc<Currency::CurrencyChangedSignal>> _changed;
    Ecs::FilterInject<Ecs::Inc<InteractionObject::Components::BarrelShopSpawnedTag>> _barrelSpawned;
    Ecs::FilterInject<Ecs::Inc<PlayerUpgrade::UI::UpgradesShopUIView>> _upgradeShops;
    Ecs::FilterInject<Ecs::Inc<InteractionObject::Components::BarrelShopUIView>> _barrelShops;
};

} // namespace Modules::RP::UI::Systems
