/*
 * Shows one of two views to match the stored music setting, comparing change counts each frame to
 * notice flips made elsewhere.
 */
#include "feedback/MusicSwitchButton.h"

#include "feedback/MusicPlayer.h"
#include "feedback/SoundSwitchButton.h"
#include "platform/scene/SceneObject.h"

namespace Modules::RP {

void MusicSwitchButton::UpdateView() {
    _shownChange = MusicPlayer::Changes();
    const bool on = MusicPlayer::IsMusicEnabled();
    if (Engine::SceneObject* view = _activeView.Get()) view->SetActive(on);
    if (Engine::SceneObject* view = _inActiveView.Get()) view->SetActive(!on);
}

void MusicSwitchButton::Update() {
    if (_shownChange != MusicPlayer::Changes()) UpdateView();
}

void MusicSwitchButton::Toggle() {
    MusicPlayer::ToggleMusic();
    // Refreshing here also records the new change count, so the next Update has nothing to do.
    UpdateView();
    PopSwitch(GetTransform());
}

} // namespace Modules::RP
