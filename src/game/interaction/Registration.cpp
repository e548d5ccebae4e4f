/*
 * Ties names used in content to C++ component types and to the members that content fills in. Each
 * type gets one chain of calls, where a string names the member and the pointer beside it says
 * where the value goes.
 */
#include "game/interaction/Registration.h"

#include "game/interaction/BarrelShopUI.h"
#include "game/interaction/BuyBarrelButton.h"
#include "game/interaction/KillEnemyOnTouch.h"
#include "game/interaction/LadderDangerUI.h"
#include "game/interaction/PlayerInteractedListener.h"

namespace Modules::RP::InteractionObject {

void RegisterInteractionTypes(Engine::ComponentRegistry& registry) {
    // _entity, _stayInTrigger and the two times are left out because the listener sets them itself
    // while running.
    registry.Component<PlayerInteractedListener>("PlayerInteractedListener")
        .Enum("_type", &PlayerInteractedListener::_type,
              {{"Ladder", InteractionType::Ladder}, {"Barrel", InteractionType::Barrel}},
              InteractionType::Ladder)
        .AssetRef<Data::GameConfigAsset>("_config", &PlayerInteractedListener::_config)
        .ComponentRef<Engine::Image>("_fill", &PlayerInteractedListener::_fill);
    registry.Component<KillEnemyOnTouch>("KillEnemyOnTouch");
    using UI::BarrelShopUI;
    using UI::BuyBarrelButton;
    using UI::LadderDangerUI;
    registry.Component<LadderDangerUI>("LadderDangerUI")
        .TransformRef("_left", &LadderDangerUI::_left)
        .TransformRef("_right", &LadderDangerUI::_right);
    // _shop points to the shop while the shop's _buttons lists its buttons, so the link is
    // registered in both directions.
    registry.Component<BuyBarrelButton>("BuyBarrelButton")
        .ComponentRef<Engine::Button>("_button", &BuyBarrelButton::_button)
        .ComponentRef<Engine::Text>("_cost", &BuyBarrelButton::_cost)
        .ObjectRef("_fadeAvailability", &BuyBarrelButton::_fadeAvailability)
        .ObjectRef("_fadeActivity", &BuyBarrelButton::_fadeActivity)
        .ComponentRef<BarrelShopUI>("_shop", &BuyBarrelButton::_shop);
    registry.Component<BarrelShopUI>("BarrelShopUI")
        .ComponentList<BuyBarrelButton>("_buttons", &BarrelShopUI::_buttons)
        .AssetRef<Data::GameConfigAsset>("_config", &BarrelShopUI::_config);
}

} // namespace Modules::RP::InteractionObject
