#pragma once
// Carries out barrel purchases: when a buy was requested this frame and the player can pay, the first
// free barrel place of each level's wall in use gets a barrel at once, the price is taken and the
// stock rises by one (stored); the pressed button shrinks away. One barrel per level and frame;
// without the coins, or with every place taken, nothing happens.
#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/interaction/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/level/Level.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::InteractionObject::Systems {

class BuyBarrelProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_wallets)(_upgrades)(_requests)(_levels)(_shops); }
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Currency::WalletsFacade> _wallets;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<Components::BuyBarrelSignal>> _requests;
    Ecs::FilterInject<Ecs::Inc<Level::Components::Level>> _levels;
    Ecs::FilterInject<Ecs::Inc<Components::BarrelShopUIView>> _shops;
};

} // namespace Modules::RP::InteractionObject::Systems
