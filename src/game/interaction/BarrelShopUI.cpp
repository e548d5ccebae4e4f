/*
 * Offers a buy button for each barrel still to be owned and turns a click into a signal entity for
 * the systems. Init must come first, since it stores the world that Buy needs and hands the shop
 * to the buttons. The offer is worked out again from the stored stock each time the screen is
 * shown.
 */
#include "game/interaction/BarrelShopUI.h"

#include <string>

#include "data/progress/PlayerDataSerializer.h"
#include "game/interaction/Components.h"
#include "game/level/InteractionComponents.h"
#include "platform/ecs/World.h"
#include "ui/ECSUIScreen.h"

namespace Modules::RP::InteractionObject::UI {

void BarrelShopUI::Init(Ecs::World& world, int screenEntity) {
    _world = &world;
    world.Get<Components::BarrelShopUIView>(screenEntity).View = Engine::Ref<BarrelShopUI>(this);
    const std::string cost = std::to_string(_config ? _config->BarrelCost : 0);
    for (const Engine::Ref<BuyBarrelButton>& ref : _buttons)
        if (BuyBarrelButton* button = ref.Get()) button->Init(*this, cost);
    world.Get<Components::BarrelShopSpawnedTag>(screenEntity);
    if (auto* screen = GetComponentInParent<UICoreECS::ECSUIScreen>(true)) {
        Engine::Ref<BarrelShopUI> self(this);
        screen->OnShow().AddListener([self] {
            if (BarrelShopUI* shop = self.Get()) shop->OnShow();
        });
    }
    ShowButtons();
}

void BarrelShopUI::ShowButtons() {
    // With 4 buttons and 1 barrel owned, 3 are offered: indices 0 to 2. The count is signed
    // because owning more barrels than there are buttons makes it negative, and then none is
    // offered.
    const int offered = static_cast<int>(_buttons.size()) - Data::PlayerDataSerializer::GetBarrelsBought();
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        if (BuyBarrelButton* button = _buttons[i].Get()) button->SetActive(static_cast<int>(i) < offered);
}

void BarrelShopUI::SetAvailable(bool value) {
    for (const Engine::Ref<BuyBarrelButton>& ref : _buttons)
        if (BuyBarrelButton* button = ref.Get()) button->SetAvailable(value);
}

void BarrelShopUI::Buy(BuyBarrelButton& button) {
    if (!_world || _world->IsDestroyed()) return;
    _world->Get<Components::BuyBarrelSignal>(_world->NewEntity()).Clicked =
        Engine::Ref<Engine::Component>(&button);
}

} // namespace Modules::RP::InteractionObject::UI
