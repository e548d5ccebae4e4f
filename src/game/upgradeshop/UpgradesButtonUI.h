#pragma once
// One offer of the upgrade shop: its button, the label with the bonus bought so far ("+30%"), the
// price label and a cover object shown while the player cannot afford the price. Until a price has
// been set (_currentCost = NoCost) the cover stays hidden whatever the coins.
// UpgradesButtonExtensions::UpdateButton sets price and value together and can pop the button.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Modules::RP::PlayerUpgrade::UI {

class UpgradesButtonUI : public Engine::Component {
public:
    static constexpr int NoCost = -999;

    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Text> _upgradeValue; // the total bonus so far
    Engine::Ref<Engine::Text> _cost;         // the price of the next purchase
    Engine::Ref<Engine::SceneObject> _fade;  // covers the offer while it is unaffordable
    int _currentCost = NoCost;

    Engine::Button* GetButton() const { return _button.Get(); }
    // Remembers the price and shows it as a plain number.
    void SetCost(int cost);
    // Shows the bonus as "+N%", N = value x 100 rounded to the nearest integer (halves to even).
    void SetUpgradesValue(float upgradeValue);
    // The cover is shown exactly when currentMoney is below the price last set.
    void SetAvailable(int currentMoney);
};

namespace UpgradesButtonExtensions {
// SetCost and SetUpgradesValue; with `animate`, completes the button's running tweens and punches its
// scale by 0.1 for 0.2 s.
void UpdateButton(UpgradesButtonUI& button, int cost, float upgradeValue, bool animate);
} // namespace UpgradesButtonExtensions

} // namespace Modules::RP::PlayerUpgrade::UI
