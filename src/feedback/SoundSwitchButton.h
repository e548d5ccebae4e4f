#pragma once
// The settings toggle for sound, the twin of the vibration toggle: one of two looks (on / off), and a
// press flips the stored setting with a short pop of its own scale.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace Modules::RP {

// The settings toggles' answer to a press: their scale pops from 1.1 back to 1 in 0.2 s.
void PopSwitch(Engine::Transform& transform);

class SoundSwitchButton : public Engine::Component, public Engine::IPointerDownHandler {
public:
    Engine::Ref<Engine::SceneObject> _activeView;   // shown while sound is on
    Engine::Ref<Engine::SceneObject> _inActiveView; // shown while sound is off

    // Flips the setting, stores it, updates the look and pops the scale from 1.1 back to 1 in 0.2 s.
    void Toggle();
    void OnPointerDown(const Engine::PointerEventData&) override { Toggle(); }
    // Shows the look that matches the setting.
    void UpdateView();

protected:
    void Awake() override;
};

} // namespace Modules::RP
