#pragma once
// The on-screen pause button for touch players (desktop players also have Esc and P): a click asks
// the application to pause and gives the click feedback. The window pauses at its next frame and
// resumes on a tap; a headless run ignores the request.
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "ui/AUIEntity.h"

namespace Modules::RP::UI::SceneComponents {

class PauseButton : public UICoreECS::AUIEntity {
public:
    Engine::Ref<Engine::Button> _button;

    // Registers the click handler with the button.
    void Init(Ecs::World& world, int screenEntity) override;
    // Requests the pause, plays the click sound and a light haptic pulse.
    void Pause();

private:
    bool _listening = false;
};

} // namespace Modules::RP::UI::SceneComponents
