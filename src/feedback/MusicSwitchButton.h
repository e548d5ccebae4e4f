#pragma once
// The settings toggle for the background tune, beside the sound and vibration toggles: one of two
// looks (on / off), and a press flips the stored music setting (MusicPlayer, "music_enabled"), which
// starts or stops the tune at once, with a short pop of its own scale. The look is brought up to date
// whenever the toggle is shown, so a flip by the window's N key is seen the next time it appears.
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
};

} // namespace Modules::RP
