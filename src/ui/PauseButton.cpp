/*
 * Connects a button's click to a pause request, followed by the click feedback.
 */
#include "ui/PauseButton.h"

#include "platform/services/Application.h"
#include "ui/ClickFeedback.h"

namespace Modules::RP::UI::SceneComponents {

void PauseButton::Init(Ecs::World&, int) {
    Engine::Button* button = _button.Get();
    // The flag is set only once a button exists, so repeated Init calls add one listener.
    if (!button || _listening) return;
    _listening = true;
    const Engine::Ref<PauseButton> self(this);
    button->AddListener([self] {
        if (PauseButton* pause = self.Get()) pause->Pause();
    });
}

void PauseButton::Pause() {
    Engine::Application::RequestPause();
    PlayClickFeedback();
}

} // namespace Modules::RP::UI::SceneComponents
