/*
 * Fills the level labels, progress bars and reward label from the game configuration and the
 * player's progress. Each UpdateView first asks ConfigOf for the configuration and leaves its view
 * unchanged when there is none. Nothing is refreshed on its own: the views show the state at the
 * last call.
 */
#include "game/hud/LevelPanels.h"

#include <algorithm>

#include "data/progress/PlayerDataSerializer.h"
#include "data/progress/ProgressionInfo.h"
#include "game/level/LevelReward.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"

namespace Modules::RP::UI {

namespace {
// The configuration, or nullptr with one logged error for the component.
const Data::GameConfig* ConfigOf(const Engine::Component& component,
                                 const std::shared_ptr<Data::GameConfigAsset>& config, bool& reported) {
    if (config) return config.get();
    if (!reported)
        Engine::Log::Error("'" + component.GetSceneObject().GetName() + "': _config is not set; the level view is not updated");
    reported = true;
    return nullptr;
}
// One flag serves all four UpdateView methods here, so only the first missing configuration met is
// logged.
bool ReportedOnce = false;
} // namespace

void CurrentLevelPanel::UpdateView() {
    const Data::GameConfig* config = ConfigOf(*this, _config, ReportedOnce);
    Engine::Text* view = _view.Get();
    if (!config || !view) return;
    // The clamp keeps an offset from reaching below the first level: level 3 with offset -1 gives
    // 2, and level 0 with offset -1 stays 0.
    const int level = std::max(0, Modules::PlayerLevel::ProgressionInfo::CurrentLevel + _levelOffset);
    const int world = config->GetWorldNumber(level);
    if (_IsWorldPanel) {
        view->Content = _levelPrefix + std::to_string(world);
        return;
    }
    const int wave = config->GetWorldWaveNumber(level);
    if (!_showSuffix) {
        view->Content = _levelPrefix + std::to_string(wave);
        return;
    }
    // The total must come from the same world as the wave number, since the first world has its
    // own length and the later ones share another.
    const int total = world == 1 ? config->FirstWorldLevels : config->NextWorldEachLevel;
    view->Content = _levelPrefix + std::to_string(wave) + "/" + std::to_string(total);
}

void CurrentLevelPanel::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("UpdateView", &CurrentLevelPanel::UpdateView);
}

// Only the width changes later; the height set here stays in _fillSize.y, and UpdateView writes it
// back each time.
void LevelProgressBarUI::Awake() {
    _fillSize = {0.0f, 74.0f};
    if (Engine::RectTransform* fill = _fill.Get()) fill->SizeDelta = _fillSize;
}

void LevelProgressBarUI::UpdateView() {
    const Data::GameConfig* config = ConfigOf(*this, _config, ReportedOnce);
    if (!config) return;
    const int wave = config->GetWorldWaveNumber();
    // With _base 100 and _levelStep 50, wave 3 is 100 + 50 x 2 = 200 wide. Wave 1 would give 100
    // by the formula but takes _firstLevelValue instead.
    const float width = wave == 1 ? _firstLevelValue : _base + _levelStep * static_cast<float>(wave - 1);
    _fillSize.x = width;
    if (Engine::RectTransform* fill = _fill.Get()) fill->SizeDelta = {width, _fillSize.y};
}

void LevelProgressBarUI::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("UpdateView", &LevelProgressBarUI::UpdateView);
}

void LevelProgressBarUIShowDecider::UpdateView() {
    const Data::GameConfig* config = ConfigOf(*this, _config, ReportedOnce);
    if (!config) return;
    const bool firstWorld = config->GetWorldNumber() == 1;
    LevelProgressBarUI* shown = (firstWorld ? _5Waves : _10Waves).Get();
    LevelProgressBarUI* hidden = (firstWorld ? _10Waves : _5Waves).Get();
    if (shown) shown->GetSceneObject().SetActive(true);
    if (hidden) hidden->GetSceneObject().SetActive(false);
    // The update comes after the activation, because the bar's Awake sets the fill to 0 wide and
    // would wipe a width written before it.
    if (shown) shown->UpdateView();
}

void LevelProgressBarUIShowDecider::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("UpdateView", &LevelProgressBarUIShowDecider::UpdateView);
}

void LevelRewardLabel::UpdateView() {
    const Data::GameConfig* config = ConfigOf(*this, _config, ReportedOnce);
    Engine::Text* text = _text.Get();
    if (!config || !text) return;
    // The upgrades are read from the saved data on each call, so the amount follows purchases made
    // since the last show.
    const std::vector<int32_t> bought = Data::PlayerDataSerializer::GetBoughtUpgrades();
    const int32_t moneyBought = Data::PlayerDataSerializer::ElementAt(bought, Data::BoughtUpgradeType::Money);
    const int32_t coins = _won ? config->CoinsForLevelComplete : config->CoinsForLevelFail;
    // The amount comes from LevelReward rather than a formula of its own, so the label follows any
    // change made there.
    text->Content = _prefix + std::to_string(EventHandlers::LevelReward(config->MoneyUpgradeValue, coins, moneyBought));
}

void LevelRewardLabel::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("UpdateView", &LevelRewardLabel::UpdateView);
}

} // namespace Modules::RP::UI
