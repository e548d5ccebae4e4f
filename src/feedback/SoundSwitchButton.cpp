/*
 * Ties the sound setting to its button: a press stores the flipped value, refreshes the look and
 * then pops the scale. UpdateView reads the setting back instead of keeping a copy, so it has to
 * follow Set.
 */
#include "feedback/SoundSwitchButton.h"

#include "feedback/SoundSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP {

void PopSwitch(Engine::Transform& transform) {
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!tweens) return;
    // Ends a pop still running from a quick earlier press, so that two tweens do not drive the
    // same scale.
    tweens->Kill(transform, false);
    transform.SetLocalScale(glm::vec3(1.1f));
    tweens->Scale(transform, 1.0f, 0.2f);
}

void SoundSwitchButton::Awake() {
    // Loading here makes the first look right even if no SoundController has woken yet.
    SoundSettings::Load();
    UpdateView();
}

void SoundSwitchButton::UpdateView() {
    const bool on = SoundSettings::SoundOn();
    if (Engine::SceneObject* view = _activeView.Get()) view->SetActive(on);
    if (Engine::SceneObject* view = _inActiveView.Get()) view->SetActive(!on);
}

void SoundSwitchButton::Toggle() {
    SoundSettings::Set(!SoundSettings::SoundOn());
    UpdateView();
    PopSwitch(GetTransform());
}

} // namespace Modules::RP
