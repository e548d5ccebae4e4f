#include "game/hud/LevelPanels.h"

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
bool ReportedOnce = false;
} // namespace

void CurrentLevelPanel::UpdateView() {
    const Data::GameConfig* config = ConfigOf(*this, _config, ReportedOnce);
    Engine::Text* view = _view.Get();
    if (!config || !view) return;
    if (_IsWorldPanel) {
        view->Content = _levelPrefix + std::to_string(config->GetWorldNumber());
        return;
    }
    const int wave = config->GetWorldWaveNumber();
    if (!_showSuffix) {
        view->Content = _levelPrefix + std::to_string(wave);
        return;
    }
    const int total = config->GetWorldNumber() == 1 ? config->FirstWorldLevels : config->NextWorldEachLevel;
    view->Content = _levelPrefix + std::to_string(wave) + "/" + std::to_string(total);
}

void CurrentLevelPanel::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("UpdateView", &CurrentLevelPanel::UpdateView);
}

void LevelProgressBarUI::Awake() {
    _fillSize = {0.0f, 74.0f};
    if (Engine::RectTransform* fill = _fill.Get()) fill->SizeDelta = _fillSize;
}

void LevelProgressBarUI::UpdateView() {
    const Data::GameConfig* config = ConfigOf(*this, _config, ReportedOnce);
    if (!config) return;
    const int wave = config->GetWorldWaveNumber();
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
    if (shown) shown->UpdateView();
}

void LevelProgressBarUIShowDecider::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("UpdateView", &LevelProgressBarUIShowDecider::UpdateView);
}

} // namespace Modules::RP::UI
