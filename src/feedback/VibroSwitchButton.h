#pragma once
// The settings toggle for vibration. It shows one of two looks (on / off) and flips the stored setting
// when pressed, with a short pop of its own scale. The UI button calls OnPointerDown when the pointer
// goes down on it.
// On creation it takes the VibroSettings from the application container; without a container (or
// without the setting in it) it logs an error and uses a VibroSettings of its own, loaded from the store,
// so the toggle still works.
// Limitations: the pop needs a TweenManager (TweenManager::Current); without one the scale is left at 1.
#include <memory>

#include "feedback/VibroSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace Modules::VibroService {

class VibroSwitchButton : public Engine::Component, public Engine::IPointerDownHandler {
public:
    // Shown while vibration is on.
    Engine::Ref<Engine::SceneObject> _activeView;
    // Shown while vibration is off.
    Engine::Ref<Engine::SceneObject> _inActiveView;
    // The setting it toggles (from the application container).
    std::shared_ptr<VibroSettings> _playerSettings;

    // Flips the setting, saves it, updates the look and pops the scale from 1.1 back to 1 in 0.2 s.
    void OnPointerDown();
    // A press on the toggle's widget.
    void OnPointerDown(const Engine::PointerEventData&) override { OnPointerDown(); }
    // Shows the look that matches VibroSettings::VibroEnabled and hides the other.
    void UpdateView();

protected:
    void Awake() override;
    void DeclareMethods(Engine::MethodTable& table) override;
};

} // namespace Modules::VibroService
