#pragma once
// Answers the request to offer the barrel shop before a level (ShowBarrelShopTag): with more than one
// barrel owned, or on a level whose place in its world is not a multiple of ShowBarrelShopEachLevel
// (0: never), play starts at once; otherwise the shop screen opens (a player without barrels who
// cannot pay for one is given exactly its price) and BarrelShopShowedSignal is raised. The request is
// used up either way; the shop is left through its screen's own controls.
#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/common/Components.h"
#include "game/interaction/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::InteractionObject::Systems {

class ShowBarrelShopUISystem final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_wallets)(_requests)(_shops); }
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Currency::WalletsFacade> _wallets;
    Ecs::FilterInject<Ecs::Inc<Components::ShowBarrelShopTag>> _requests;
    Ecs::FilterInject<Ecs::Inc<Components::BarrelShopUIView>> _shops;
};

} // namespace Modules::RP::InteractionObject::Systems
