/*
 * Runs the small screen pieces: a progress slider, two choices made at show time and an endless
 * pulse. The slider puts itself on its screen's entity in Init, so systems can reach it through
 * the world. The methods named in DeclareMethods are the ones a screen event can call by name.
 */
#include "game/hud/HudComponents.h"

#include "data/progress/ProgressionInfo.h"
#include "platform/ecs/World.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP::UI::SceneComponents {

void LevelProgressUI::Init(Ecs::World& world, int screenEntity) {
    world.Get<LevelProgressView>(screenEntity).View = Engine::Ref<LevelProgressUI>(this);
}

void LevelProgressUI::OnShow() {
    if (Engine::Slider* slider = _progress.Get()) slider->SetValue(0.0f);
}

void LevelProgressUI::SetProgress(float value) {
    _tween.Kill(true);
    Engine::Slider* slider = _progress.Get();
    if (!slider) return;
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!tweens) {
        slider->SetValue(value);
        return;
    }
    // The tween can outlive the slider, so its callbacks hold a reference and look the slider up
    // on each call; once it is gone they read 0 and write nothing.
    const Engine::Ref<Engine::Slider> ref(slider);
    _tween = tweens->To([ref] { return ref.Get() ? ref.Get()->GetValue() : 0.0f; },
                        [ref](float v) {
                            if (Engine::Slider* s = ref.Get()) s->SetValue(v);
                        },
                        value, 0.2f)
                 .SetTarget(*slider);
}

void LevelProgressUI::DeclareMethods(Engine::MethodTable& table) {
    AUIEntity::DeclareMethods(table);
    table.Add("OnShow", &LevelProgressUI::OnShow);
}

// Without a text or a configuration the label keeps the content it has.
void ChangeTextDecider::Show() {
    Engine::Text* text = _text.Get();
    if (!text || !_config) return;
    text->Content = _config->GetWorldWaveNumber() == 1 ? _changeToText : _originText;
}

void ChangeTextDecider::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("Show", &ChangeTextDecider::Show);
}

// With _levelToShow 3, level 2 shows _showBefore and level 3 shows _showAfter. Either object may
// be left unset.
void ShowElementDecider::Show() {
    const bool before = Modules::PlayerLevel::ProgressionInfo::CurrentLevel < _levelToShow;
    if (Engine::SceneObject* object = _showBefore.Get()) object->SetActive(before);
    if (Engine::SceneObject* object = _showAfter.Get()) object->SetActive(!before);
}

void ShowElementDecider::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("Show", &ShowElementDecider::Show);
}

void PulseAnimation::RunAnimation() {
    _tween.Kill(true);
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    Engine::Transform& transform = GetTransform();
    // Completing the old tween may leave the object enlarged, so the scale goes back to 1 before
    // the new pulse takes it as its start. Without a TweenManager the object simply rests at 1.
    transform.SetLocalScale(glm::vec3(1.0f));
    if (!tweens) return;
    _tween = tweens->Scale(transform, _pulse, _time).SetLoops(-1, Engine::LoopType::Yoyo).SetEase(Engine::Ease::Linear);
}

void PulseAnimation::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("RunAnimation", &PulseAnimation::RunAnimation);
}

} // namespace Modules::RP::UI::SceneComponents
