#pragma once
// The barrel shop screen's extension: its buy buttons, one per barrel that can be owned. The first
// (buttons - owned) are on offer, the rest show as taken; each shows the barrel's cost. A pressed
// button raises BuyBarrelSignal, which BuyBarrelProcessing carries out.
// Limitations: the screen's show event is bound at Init (the screen must be an ancestor).
#include <memory>
#include <vector>

#include "data/config/GameConfigAsset.h"
#include "game/interaction/BuyBarrelButton.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/AUIEntity.h"

namespace Modules::RP::InteractionObject::UI {

class BarrelShopUI : public UICoreECS::AUIEntity {
public:
    std::vector<Engine::Ref<BuyBarrelButton>> _buttons;
    std::shared_ptr<Data::GameConfigAsset> _config;
    Ecs::World* _world = nullptr;
    Engine::Tween _tween; // not used

    // Registers the shop on its screen entity (BarrelShopUIView, BarrelShopSpawnedTag), gives every
    // button the cost, listens to the screen being shown and shows the offer.
    void Init(Ecs::World& world, int screenEntity) override;
    void OnShow() { ShowButtons(); }
    // Button i is on offer exactly when i < buttons - owned barrels.
    void ShowButtons();
    // Whether the player can afford a barrel, for every button.
    void SetAvailable(bool value);
    // Requests the purchase (BuyBarrelSignal on a new entity).
    void Buy(BuyBarrelButton& button);
};

} // namespace Modules::RP::InteractionObject::UI
