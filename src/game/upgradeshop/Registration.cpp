/*
 * Ties the text names of the two shop component types and their references to the C++ members that
 * hold them.
 */
#include "game/upgradeshop/Registration.h"

#include "game/upgradeshop/UpgradesShopUI.h"

namespace Modules::RP::PlayerUpgrade::UI {

void RegisterUpgradeShopTypes(Engine::ComponentRegistry& registry) {
    // The bonus label and the cover are not marked as required; UpgradesButtonUI checks both for
    // null before it uses them.
    registry.Component<UpgradesButtonUI>("UpgradesButtonUI")
        .ComponentRef("_button", &UpgradesButtonUI::_button)
        .Required()
        .ComponentRef("_upgradeValue", &UpgradesButtonUI::_upgradeValue)
        .ComponentRef("_cost", &UpgradesButtonUI::_cost)
        .Required()
        .ObjectRef("_fade", &UpgradesButtonUI::_fade);
    registry.Component<UpgradesShopUI>("UpgradesShopUI")
        .ComponentRef("_health", &UpgradesShopUI::_health)
        .Required()
        .ComponentRef("_damage", &UpgradesShopUI::_damage)
        .Required()
        .ComponentRef("_coins", &UpgradesShopUI::_coins)
        .Required();
}

} // namespace Modules::RP::PlayerUpgrade::UI
