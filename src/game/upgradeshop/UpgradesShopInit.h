#pragma once
// Prepares a newly created upgrade shop in the first frame after its screen was created: the prices
// and bonuses of the three offers for the counts bought so far (without the pop) and the covers for
// the player's coins; then takes the spawned tag off, so each shop is prepared once.
#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/upgrades/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "game/upgradeshop/UpgradesShopUI.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade::UI::Systems {

class UpgradesShopInit final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_upgrades)(_wallets)(_spawned); }
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::Shared<Currency::WalletsFacade> _wallets;
    Ecs::FilterInject<Ecs::Inc<UpgradesShopUIView, Components::UpgradesShopUISpawnedTag>> _spawned;
};

} // namespace Modules::RP::PlayerUpgrade::UI::Systems
