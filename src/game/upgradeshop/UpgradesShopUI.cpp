/*
 * Connects the three offer buttons to the purchase signal and passes prices and coins down to the
 * offers. A click runs from the button's listener through a handler to Raise, which creates a
 * signal entity and changes no coins or counts itself. Init has to run first, as it stores the
 * world that Raise needs.
 */
#include "game/upgradeshop/UpgradesShopUI.h"

#include "game/upgrades/Components.h"
#include "platform/ecs/World.h"

namespace Modules::RP::PlayerUpgrade::UI {

void UpgradesShopUI::Init(Ecs::World& world, int screenEntity) {
    _world = &world;
    world.Get<UpgradesShopUIView>(screenEntity).View = Engine::Ref<UpgradesShopUI>(this);
    world.Get<Components::UpgradesShopUISpawnedTag>(screenEntity);
    // The listeners hold this reference and resolve it at each click, so a click does nothing once
    // the shop can no longer be found.
    const Engine::Ref<UpgradesShopUI> self(this);
    // Capturing by reference is enough here, as this lambda is used only inside Init. The inner
    // one stays with the button after Init returns, so it copies what it needs.
    auto listen = [&](const Engine::Ref<UpgradesButtonUI>& offer, void (UpgradesShopUI::*handler)()) {
        UpgradesButtonUI* button = offer.Get();
        Engine::Button* ui = button ? button->GetButton() : nullptr;
        if (!ui) return;
        ui->AddListener([self, handler] {
            if (UpgradesShopUI* shop = self.Get()) (shop->*handler)();
        });
    };
    listen(_health, &UpgradesShopUI::OnHealthBuy);
    listen(_damage, &UpgradesShopUI::OnDamageBuy);
    listen(_coins, &UpgradesShopUI::OnCoinsBuy);
}

void UpgradesShopUI::Raise(Data::BoughtUpgradeType type) {
    if (!_world) return;
    auto& signal = _world->Get<Components::UpgradeBoughtSignal>(_world->NewEntity());
    signal.BoughtUpgradeType = type;
    signal.LoadUpgrades = false;
}

void UpgradesShopUI::OnHealthBuy() { Raise(Data::BoughtUpgradeType::Health); }
void UpgradesShopUI::OnDamageBuy() { Raise(Data::BoughtUpgradeType::Damage); }
void UpgradesShopUI::OnCoinsBuy() { Raise(Data::BoughtUpgradeType::Money); }

void UpgradesShopUI::SetCurrentMoney(int money) {
    // Listing addresses avoids copying the three references into the initializer list.
    for (const auto* offer : {&_health, &_damage, &_coins})
        if (UpgradesButtonUI* button = offer->Get()) button->SetAvailable(money);
}

void UpgradesShopUI::UpdateHealthButton(int cost, float upgradeValue, bool animate) {
    if (UpgradesButtonUI* button = _health.Get()) UpgradesButtonExtensions::UpdateButton(*button, cost, upgradeValue, animate);
}
void UpgradesShopUI::UpdateDamageButton(int cost, float upgradeValue, bool animate) {
    if (UpgradesButtonUI* button = _damage.Get()) UpgradesButtonExtensions::UpdateButton(*button, cost, upgradeValue, animate);
}
void UpgradesShopUI::UpdateMoneyButton(int cost, float upgradeValue, bool animate) {
    if (UpgradesButtonUI* button = _coins.Get()) UpgradesButtonExtensions::UpdateButton(*button, cost, upgradeValue, animate);
}

} // namespace Modules::RP::PlayerUpgrade::UI
