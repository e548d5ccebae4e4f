#pragma once
// The bonus screen's extension: every time the screen is shown it offers three bonuses (the fixed
// offer of the current level of the world, else three random candidates of the level's list, else
// three of all types still below the maximum level) on its three buttons, growing them in. A click
// shrinks the buttons away and, 0.75 s later in real time, enters the round-completed state and
// applies the chosen bonus, both seen by the same next run of the game's systems.
// Limitations: needs three buttons and the two offer assets (a missing asset is logged and skipped,
// which falls back to the offer of all types); the tweens need the running tween manager.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "data/config/GameConfigAsset.h"
#include "game/bonuses/BonusButtonUI.h"
#include "game/bonuses/BonusOffers.h"
#include "platform/scene/Ref.h"
#include "ui/AUIEntity.h"

namespace Modules::RP::PlayerUpgrade::UI {

class ChooseBonusUI : public UICoreECS::AUIEntity {
public:
    // Seconds between the click and the hand-over; real time, whatever the time scale.
    static constexpr float HandOverDelay = 0.75f;

    std::vector<Engine::Ref<BonusButtonUI>> _buttons;
    std::shared_ptr<Data::PlayerBonusesAtLevelConfig> _bonusesAtLevel;
    std::shared_ptr<Data::BonusesRandomConfig> _bonusesRandom;
    std::shared_ptr<Data::GameConfigAsset> _config;

    // Adds ChooseBonusUIView to the screen's entity, hooks the offer to the screen's show event and
    // makes the first offer.
    void Init(Ecs::World& world, int screenEntity) override;
    // Offers three bonuses on the buttons.
    void ShowUpgrades();
    // Resets `button` and has it offer `upgrade`.
    void SetupButton(BonusButtonUI& button, Data::PlayerUpgradeType upgrade);
    // The player chose `upgrade`.
    void Clicked(Data::PlayerUpgradeType upgrade);

    // The offer for the stored levels `bonuses` at (world, wave), one type per button (`buttons` of
    // them), drawing from the engine's random source.
    std::vector<Data::PlayerUpgradeType> ChooseOffer(int world, int wave, std::span<const int32_t> bonuses,
                                                     std::size_t buttons) const;

private:
    Ecs::World* _world = nullptr;
    std::vector<int32_t> _bonuses; // the stored levels as read for the current offer
    bool _offerFresh = false;      // Init made the offer the first showing would make again
};

} // namespace Modules::RP::PlayerUpgrade::UI

namespace Modules::RP::PlayerUpgrade::Components {

// On the bonus screen's entity: the screen's ChooseBonusUI.
struct ChooseBonusUIView {
    Engine::Ref<UI::ChooseBonusUI> View;
};

} // namespace Modules::RP::PlayerUpgrade::Components
