/*
 * Applies the frame's upgrade signals to two sets of counts: the session record, from which prices
 * are worked out, and the _bought array, loaded from storage before the signals and written back
 * after them. TryBuy brings both into step for its type. Signals take effect one after another, so
 * a second purchase in the same frame meets the raised price and the reduced coins.
 */
#include "game/upgradeshop/UpgradeBoughtProcessing.h"

#include "data/progress/PlayerDataSerializer.h"
#include "game/upgradeshop/ShopPrices.h"

namespace Modules::RP::PlayerUpgrade::Systems {

void UpgradeBoughtProcessing::Run(Ecs::Systems&) {
    if (_signals.Count() == 0) return;
    _bought = Data::PlayerDataSerializer::GetBoughtUpgrades();
    // An unreadable stored array comes back short: keep the counts this session knows rather than
    // writing zeros over them.
    for (int32_t i = static_cast<int32_t>(_bought.size()); i < Data::BoughtUpgradeTypeCount; ++i)
        _bought.push_back(BoughtCount(*_upgrades, static_cast<Data::BoughtUpgradeType>(i)));
    for (int entity : _signals) {
        const auto& signal = _signals.Get<Components::UpgradeBoughtSignal>(entity);
        // Unknown types must be stopped here, since BoughtCount and NextPrice would treat them as
        // health.
        switch (signal.BoughtUpgradeType) {
        case Data::BoughtUpgradeType::Health:
        case Data::BoughtUpgradeType::Damage:
        case Data::BoughtUpgradeType::Money:
            TryBuy(signal.BoughtUpgradeType, signal.LoadUpgrades);
            break;
        default:
            break; // not an upgrade of the shop
        }
    }
    Data::PlayerDataSerializer::SetBoughtUpgrades(_bought);
}

void UpgradeBoughtProcessing::TryBuy(Data::BoughtUpgradeType type, bool load) {
    int32_t& bought = BoughtCount(*_upgrades, type);
    if (load) {
        bought = Data::PlayerDataSerializer::ElementAt(_bought, type);
    } else {
        const int32_t price = NextPrice(*_config, type, bought);
        Currency::Wallet& player = _wallets->Player();
        // Coins equal to the price are enough. A refusal leaves before the health signal and the
        // offer update.
        if (player.Amount() < price) return;
        // The reference points into the session record, so UpdateOffer below already sees the new
        // count.
        bought += 1;
        Data::PlayerDataSerializer::SetElement(_bought, type, bought);
        player.SetAmount(player.Amount() - price);
    }
    if (type == Data::BoughtUpgradeType::Health)
        _world->Get<Components::AddMoreHPSignal>(_world->NewEntity());
    for (int entity : _shops)
        if (UI::UpgradesShopUI* shop = _shops.Get<UI::UpgradesShopUIView>(entity).View.Get())
            UI::UpdateOffer(*shop, *_config, *_upgrades, type, !load);
}

} // namespace Modules::RP::PlayerUpgrade::Systems
