#pragma once
// The small scene pieces of the game's screens: the kill-progress slider of the gameplay overlay
// (registered with the world when its screen is created, fed by UpdateLevelProgressUISystem), two
// show-time deciders that pick a text or one of two objects by the current level, and a pulsing
// decoration. OnShow, Show and RunAnimation are called from a screen's show event (content).
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "data/config/GameConfigAsset.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/AUIEntity.h"

namespace Modules::RP::UI::SceneComponents {

class LevelProgressUI : public UICoreECS::AUIEntity {
public:
    Engine::Ref<Engine::Slider> _progress;
    Engine::Tween _tween;

    // Registers this slider on the screen's entity (LevelProgressView).
    void Init(Ecs::World& world, int screenEntity) override;
    // The slider back to 0 (a new round).
    void OnShow();
    // Completes the running tween, then tweens the slider to `value` over 0.2 s.
    void SetProgress(float value);

protected:
    void DeclareMethods(Engine::MethodTable& table) override;
};

// Shows `_changeToText` on the first level of a world, `_originText` on the others.
class ChangeTextDecider : public Engine::Component {
public:
    std::string _originText;
    std::string _changeToText;
    std::shared_ptr<Data::GameConfigAsset> _config;
    Engine::Ref<Engine::Text> _text;

    void Show();

protected:
    void DeclareMethods(Engine::MethodTable& table) override;
};

// `_showBefore` is shown while the current level index is below `_levelToShow`, `_showAfter` from it on.
class ShowElementDecider : public Engine::Component {
public:
    int _levelToShow = 0;
    Engine::Ref<Engine::SceneObject> _showBefore;
    Engine::Ref<Engine::SceneObject> _showAfter;

    void Show();

protected:
    void DeclareMethods(Engine::MethodTable& table) override;
};

// Pulses the object's scale between 1 and `_pulse` every `_time` seconds, endlessly.
class PulseAnimation : public Engine::Component {
public:
    glm::vec3 _pulse{1.1f, 1.1f, 1.1f};
    float _time = 0.5f;
    Engine::Tween _tween;

    void RunAnimation();

protected:
    void DeclareMethods(Engine::MethodTable& table) override;
};

// On the entity of the screen that holds a kill-progress slider.
struct LevelProgressView {
    Engine::Ref<LevelProgressUI> View;
};

} // namespace Modules::RP::UI::SceneComponents
