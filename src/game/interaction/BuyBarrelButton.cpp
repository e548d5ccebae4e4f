/*
 * Connects one UI button to its shop: a click travels through OnBuy to the shop, and a completed
 * purchase comes back as OnBuyComplete. Init must come first, as it supplies the shop handle. The
 * zero scale a purchase ends with lasts until SetActive restores it.
 */
#include "game/interaction/BuyBarrelButton.h"

#include "game/interaction/BarrelShopUI.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP::InteractionObject::UI {

void BuyBarrelButton::Init(BarrelShopUI& shop, const std::string& cost) {
    _shop = Engine::Ref<BarrelShopUI>(&shop);
    if (Engine::Text* label = _cost.Get()) label->Content = cost;
    Engine::Button* button = _button.Get();
    // A repeated Init may replace the shop and the label but must not add a second listener, or
    // one click would request two purchases.
    if (button && !_listening) {
        Engine::Ref<BuyBarrelButton> self(this);
        button->AddListener([self] {
            if (BuyBarrelButton* me = self.Get()) me->OnBuy();
        });
        _listening = true;
    }
}

void BuyBarrelButton::SetAvailable(bool value) {
    if (Engine::SceneObject* fade = _fadeAvailability.Get()) fade->SetActive(!value);
}

void BuyBarrelButton::SetActive(bool value) {
    if (Engine::Button* button = _button.Get()) button->Interactable = value;
    if (Engine::SceneObject* fade = _fadeActivity.Get()) fade->SetActive(!value);
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void BuyBarrelButton::OnBuy() {
    if (BarrelShopUI* shop = _shop.Get()) shop->Buy(*this);
}

void BuyBarrelButton::OnBuyComplete() {
    _tween.Kill(true);
    if (Engine::Button* button = _button.Get()) button->Interactable = false;
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    // Without tweens the end state is set directly, so the button disappears either way.
    if (!tweens) {
        GetTransform().SetLocalScale(glm::vec3(0.0f));
        return;
    }
    Engine::Sequence sequence = tweens->CreateSequence();
    sequence.Append(tweens->Scale(GetTransform(), glm::vec3(0.1f), 0.2f));
    sequence.Append(tweens->Scale(GetTransform(), glm::vec3(0.0f), 0.4f));
    _tween = sequence;
}

} // namespace Modules::RP::InteractionObject::UI
