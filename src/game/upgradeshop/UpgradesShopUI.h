#pragma once
// The upgrade shop on a screen: three offers (health, damage, coins). When its screen is created it
// registers itself on the screen's entity (UpgradesShopUIView, plus UpgradesShopUISpawnedTag until
// UpgradesShopInit has shown the first prices) and makes each button raise an UpgradeBoughtSignal.
// The purchase itself (coins, counts, storage) is UpgradeBoughtProcessing's.
#include "platform/scene/Ref.h"
#include "game/upgradeshop/UpgradesButtonUI.h"
#include "game/upgrades/BoughtUpgradeType.h"
#include "ui/AUIEntity.h"

namespace Modules::RP::PlayerUpgrade::UI {

class UpgradesShopUI : public UICoreECS::AUIEntity {
public:
    Engine::Ref<UpgradesButtonUI> _health;
    Engine::Ref<UpgradesButtonUI> _damage;
    Engine::Ref<UpgradesButtonUI> _coins;

    void Init(Ecs::World& world, int screenEntity) override;

    // Click handlers: each raises an UpgradeBoughtSignal (not a restore) on a new entity.
    void OnHealthBuy();
    void OnDamageBuy();
    void OnCoinsBuy();

    // Shows or hides each offer's cover for this amount of coins.
    void SetCurrentMoney(int money);
    void UpdateHealthButton(int cost, float upgradeValue, bool animate);
    void UpdateDamageButton(int cost, float upgradeValue, bool animate);
    void UpdateMoneyButton(int cost, float upgradeValue, bool animate);

private:
    void Raise(Data::BoughtUpgradeType type);

    Ecs::World* _world = nullptr;
};

// On the entity of the screen that holds an upgrade shop.
struct UpgradesShopUIView {
    Engine::Ref<UpgradesShopUI> View;
};

} // namespace Modules::RP::PlayerUpgrade::UI
