#include "feedback/MusicSwitchButton.h"

#include "feedback/MusicPlayer.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP {

void MusicSwitchButton::UpdateView() {
    const bool on = MusicPlayer::IsMusicEnabled();
    if (Engine::SceneObject* view = _activeView.Get()) view->SetActive(on);
    if (Engine::SceneObject* view = _inActiveView.Get()) view->SetActive(!on);
}

void MusicSwitchButton::Toggle() {
    MusicPlayer::ToggleMusic();
    UpdateView();
    Engine::Transform& transform = GetTransform();
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!tweens) return;
    tweens->Kill(transform, false);
    transform.SetLocalScale(glm::vec3(1.1f));
    tweens->Scale(transform, 1.0f, 0.2f);
}

} // namespace Modules::RP
