#pragma once
// One offered barrel of the barrel shop: a button with its cost label, an overlay shown when the
// player cannot afford a barrel and one shown when this button is not on offer (the barrel is
// already owned). A click asks the shop to buy; a completed purchase shrinks the button away.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Modules::RP::InteractionObject::UI {

class BarrelShopUI;

class BuyBarrelButton : public Engine::Component {
public:
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Text> _cost;
    Engine::Ref<Engine::SceneObject> _fadeAvailability; // shown while a barrel cannot be afforded
    Engine::Ref<Engine::SceneObject> _fadeActivity;     // shown while the button is not on offer
    Engine::Ref<BarrelShopUI> _shop;
    Engine::Tween _tween;

    // Keeps the shop, shows the cost and makes the button's click call OnBuy.
    void Init(BarrelShopUI& shop, const std::string& cost);
    void SetAvailable(bool value);
    // On offer (clickable, no overlay) or taken; either way back to full size.
    void SetActive(bool value);
    void OnBuy();
    // Stops reacting and shrinks away: to 0.1 in 0.2 s, then to nothing in 0.4 s.
    void OnBuyComplete();

private:
    bool _listening = false;
};

} // namespace Modules::RP::InteractionObject::UI
