#include "feedback/MusicSwitchButton.h"

#include "feedback/MusicPlayer.h"
#include "feedback/SoundSwitchButton.h"
#include "platform/scene/SceneObject.h"

namespace Modules::RP {

void MusicSwitchButton::UpdateView() {
    const bool on = MusicPlayer::IsMusicEnabled();
    if (Engine::SceneObject* view = _activeView.Get()) view->SetActive(on);
    if (Engine::SceneObject* view = _inActiveView.Get()) view->SetActive(!on);
}

void MusicSwitchButton::Toggle() {
    MusicPlayer::ToggleMusic();
    UpdateView();
    PopSwitch(GetTransform());
}

} // namespace Modules::RP
