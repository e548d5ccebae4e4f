/*
 * Describes the screen components to the component registry, so that content can place them by
 * name and set their fields. Only authored values are listed; state kept at run time, such as
 * tweens and the bar's current fill size, is left out.
 */
#include "game/hud/Registration.h"

#include "game/hud/HudComponents.h"
#include "game/hud/LevelPanels.h"

namespace Modules::RP::UI {

// The strings are the names content uses and must stay as they are even when a member is renamed.
void RegisterHudTypes(Engine::ComponentRegistry& registry) {
    registry.Component<CurrentLevelPanel>("CurrentLevelPanel")
        .ComponentRef("_view", &CurrentLevelPanel::_view)
        .String("_levelPrefix", &CurrentLevelPanel::_levelPrefix)
        .Bool("_IsWorldPanel", &CurrentLevelPanel::_IsWorldPanel)
        .Bool("_showSuffix", &CurrentLevelPanel::_showSuffix)
        .Int("_levelOffset", &CurrentLevelPanel::_levelOffset)
        .AssetRef<Data::GameConfigAsset>("_config", &CurrentLevelPanel::_config)
        .Required();
    // _fillSize is not offered to content, because Awake overwrites it.
    registry.Component<LevelProgressBarUI>("LevelProgressBarUI")
        .Float("_firstLevelValue", &LevelProgressBarUI::_firstLevelValue)
        .Float("_base", &LevelProgressBarUI::_base)
        .Float("_levelStep", &LevelProgressBarUI::_levelStep)
        .AssetRef<Data::GameConfigAsset>("_config", &LevelProgressBarUI::_config)
        .ComponentRef("_fill", &LevelProgressBarUI::_fill)
        .Required();
    // This _config only decides which bar is shown; each bar computes its width from its own
    // _config.
    registry.Component<LevelProgressBarUIShowDecider>("LevelProgressBarUIShowDecider")
        .ComponentRef("_5Waves", &LevelProgressBarUIShowDecider::_5Waves)
        .ComponentRef("_10Waves", &LevelProgressBarUIShowDecider::_10Waves)
        .AssetRef<Data::GameConfigAsset>("_config", &LevelProgressBarUIShowDecider::_config)
        .Required();

    // The default for _won repeats the member's initial value, so a label is for a won level
    // unless content says otherwise.
    registry.Component<LevelRewardLabel>("LevelRewardLabel")
        .ComponentRef("_text", &LevelRewardLabel::_text)
        .String("_prefix", &LevelRewardLabel::_prefix)
        .Bool("_won", &LevelRewardLabel::_won, true)
        .AssetRef<Data::GameConfigAsset>("_config", &LevelRewardLabel::_config)
        .Required();

    using namespace SceneComponents;
    registry.Component<LevelProgressUI>("LevelProgressUI").ComponentRef("_progress", &LevelProgressUI::_progress);
    registry.Component<ChangeTextDecider>("ChangeTextDecider")
        .String("_originText", &ChangeTextDecider::_originText)
        .String("_changeToText", &ChangeTextDecider::_changeToText)
        .AssetRef<Data::GameConfigAsset>("_config", &ChangeTextDecider::_config)
        .ComponentRef("_text", &ChangeTextDecider::_text)
        .Required();
    // If _levelToShow stays at its initial 0, level 0 is already not below it and _showAfter is
    // the one shown.
    registry.Component<ShowElementDecider>("ShowElementDecider")
        .Int("_levelToShow", &ShowElementDecider::_levelToShow)
        .ObjectRef("_showBefore", &ShowElementDecider::_showBefore)
        .ObjectRef("_showAfter", &ShowElementDecider::_showAfter);
    // These defaults repeat the initial values in the class; change both together, or a pulse made
    // in code will differ from one made by content.
    registry.Component<PulseAnimation>("PulseAnimation")
        .Vec3("_pulse", &PulseAnimation::_pulse, glm::vec3(1.1f))
        .Float("_time", &PulseAnimation::_time, 0.5f);
}

} // namespace Modules::RP::UI
