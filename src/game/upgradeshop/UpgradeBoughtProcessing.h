#pragma once
// Buys and restores the permanent upgrades. For the frame's UpgradeBoughtSignals, in order: a restore
// (LoadUpgrades) takes the stored count; a purchase is made only when the player's coins cover the
// price of the next one (the count goes up by one and the price is paid), otherwise nothing at all
// happens. Health raises AddMoreHPSignal on both (the maximum health follows the count). Every shop's
// offer then shows the new price, popping on a purchase. The counts are written back once per frame.
#include <vector>

#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/upgrades/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "game/upgradeshop/UpgradesShopUI.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade::Systems {

class UpgradeBoughtProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_upgrades)(_wallets)(_signals)(_shops); }
    void Run(Ecs::Systems& systems) override;

private:
    void TryBuy(Data::BoughtUpgradeType type, bool load);

    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::Shared<Currency::WalletsFacade> _wallets;
    Ecs::FilterInject<Ecs::Inc<Components::UpgradeBoughtSignal>> _signals;
    Ecs::FilterInject<Ecs::Inc<UI::UpgradesShopUIView>> _shops;
    std::vector<int32_t> _bought; // working copy of the stored counts
};

} // namespace Modules::RP::PlayerUpgrade::Systems
