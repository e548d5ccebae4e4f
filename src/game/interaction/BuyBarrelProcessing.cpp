/*
 * Answers the frame's buy requests by placing a barrel on a wall first and touching coins and
 * stock only once that has worked.
 */
#include "game/interaction/BuyBarrelProcessing.h"

#include "data/config/PlayerUpgradesExtension.h"
#include "data/progress/PlayerDataSerializer.h"
#include "game/interaction/BuyBarrelButton.h"
#include "game/level/BarrelTemplate.h"
#include "game/level/Wall.h"

namespace Modules::RP::InteractionObject::Systems {

void BuyBarrelProcessing::Run(Ecs::Systems&) {
    if (_requests.Count() == 0) return;
    Currency::Wallet& coins = _wallets->Player();
    for (int entity : _levels) {
        // Checked again for each level because every placement lowers the balance: with 150 coins
        // and a cost of 100, a second level gets nothing.
        if (coins.Amount() < _config->BarrelCost) return;
        const auto& walls = _levels.Get<Level::Components::Level>(entity).Walls;
        if (walls.empty()) continue;
        const Level::Wall* wall =
            Data::PlayerUpgradesExtension::GetUpgrade(walls, _upgrades->WallLevel).Get();
        if (!wall || !PlaceBarrel(wall->GetBarrels(), *_world)) continue;
        coins.SetAmount(Currency::AddAmounts(coins.Amount(), -_config->BarrelCost));
        Data::PlayerDataSerializer::AddBarrelsBought(1);
        // The signal holds a plain component handle, so anything that is not a buy button is
        // skipped.
        for (int request : _requests)
            if (auto* button = dynamic_cast<UI::BuyBarrelButton*>(
                    _requests.Get<Components::BuyBarrelSignal>(request).Clicked.Get()))
                button->OnBuyComplete();
    }
}

} // namespace Modules::RP::InteractionObject::Systems
