/*
 * Answers pending shop requests by either starting play or opening the shop, then removes them.
 */
#include "game/interaction/ShowBarrelShopUISystem.h"

#include "data/progress/PlayerDataSerializer.h"
#include "game/interaction/BarrelShopUI.h"
#include "game/level/InteractionComponents.h"
#include "game/level/ScreenRequest.h"
#include "states/StateFactory.h"

namespace Modules::RP::InteractionObject::Systems {

void ShowBarrelShopUISystem::Run(Ecs::Systems&) {
    if (_requests.Count() == 0) return;
    const int owned = Data::PlayerDataSerializer::GetBarrelsBought();
    // Owning exactly one barrel still allows the offer; two or more go straight to play.
    if (owned > 1 || !_config->OffersBarrelShopAt(_config->GetWorldWaveNumber())) {
        EventGroup::StateFactory::CreateState<EventGroup::GamePlayState>(*_world);
    } else {
        Currency::Wallet& coins = _wallets->Player();
        // Only raises the balance: at a price of 100, a player with 30 coins and no barrel gets
        // 100, and one with 150 keeps 150.
        if (owned <= 0 && coins.Amount() < _config->BarrelCost) coins.SetAmount(_config->BarrelCost);
        EventHandlers::RequestScreen(*_world, RP::UI::MainScreens::BarrelShop);
        for (int entity : _shops)
            if (UI::BarrelShopUI* shop = _shops.Get<Components::BarrelShopUIView>(entity).View.Get())
                shop->ShowButtons();
        _world->Get<Components::BarrelShopShowedSignal>(_world->NewEntity());
    }
    // Without this the same requests would be answered again on the next Run.
    _requests.GetPool<Components::ShowBarrelShopTag>().DelAll();
}

} // namespace Modules::RP::InteractionObject::Systems
