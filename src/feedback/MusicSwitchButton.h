#pragma once
// The settings toggle for the background tune, beside the sound and vibration toggles: one of two
// looks (on / off), and a press flips the stored music setting (MusicPlayer, "music_enabled"), which
// starts or stops the tune at once, with a short pop of its own scale. The look is brought up to date
// whenever the toggle is shown, and in the frame after the setting changed elsewhere (the window's N key).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace Modules::RP {

class MusicSwitchButton : public Engine::Component, public Engine::IPointerDownHandler {
public:
    Engine::Ref<Engine::SceneObject> _activeView;   // shown while the music is on
    Engine::Ref<Engine::SceneObject> _inActiveView; // shown while it is off

    // Flips the setting, stores it, updates the look and pops the scale from 1.1 back to 1 in 0.2 s.
    void Toggle();
    void OnPointerDown(const Engine::PointerEventData&) override { Toggle(); }
    // Shows the look that matches the setting.
    void UpdateView();

protected:
    void OnEnable() override { UpdateView(); }
    void Update() override;

private:
    unsigned _shownChange = 0; // MusicPlayer::Changes() when the look was last brought up to date
};

} // namespace Modules::RP
