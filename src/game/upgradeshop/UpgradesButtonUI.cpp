/*
 * Writes an offer's price and bonus to its labels, switches its cover and plays its pop.
 * SetAvailable compares the coins with the price kept by SetCost, so a new price reaches the cover
 * at the next SetAvailable call.
 */
#include "game/upgradeshop/UpgradesButtonUI.h"

#include <cmath>
#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP::PlayerUpgrade::UI {

void UpgradesButtonUI::SetCost(int cost) {
    _currentCost = cost;
    if (Engine::Text* label = _cost.Get()) label->Content = std::to_string(cost);
}

void UpgradesButtonUI::SetUpgradesValue(float upgradeValue) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const float percent = std::nearbyint(upgradeValue * 100.0f);
    // Casting NaN or infinity to an integer is undefined, so such a bonus is shown as 0. A bonus
    // of 0.125 becomes 12.5, rounds to 12 and reads "+12%".
    const long shown = std::isfinite(percent) ? static_cast<long>(percent) : 0L;
    if (Engine::Text* label = _upgradeValue.Get()) label->Content = "+" + std::to_string(shown) + "%";
}

void UpgradesButtonUI::SetAvailable(int currentMoney) {
    if (Engine::SceneObject* fade = _fade.Get()) fade->SetActive(currentMoney < _currentCost);
}

namespace UpgradesButtonExtensions {

void UpdateButton(UpgradesButtonUI& button, int cost, float upgradeValue, bool animate) {
    button.SetCost(cost);
    button.SetUpgradesValue(upgradeValue);
    if (!animate) return;
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!tweens) return;
    Engine::Transform& transform = button.GetTransform();
    // Finishing the earlier tweens first keeps a quick second purchase from punching an already
    // enlarged scale.
    tweens->Kill(transform, true);
    tweens->PunchScale(transform, glm::vec3(0.1f), 0.2f, 10, 1.0f);
}

} // namespace UpgradesButtonExtensions

} // namespace Modules::RP::PlayerUpgrade::UI
