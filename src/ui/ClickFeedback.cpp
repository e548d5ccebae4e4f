/*
 * Plays the click sound if a sound controller exists, and asks for the vibration either way.
 */
#include "ui/ClickFeedback.h"

#include "feedback/Misc.h"
#include "feedback/SoundController.h"

namespace Modules::RP::UI::SceneComponents {

void PlayClickFeedback() {
    if (SoundController* sound = SoundController::Instance()) sound->OnClick();
    Misc::PlayVibro(Engine::Haptics::HapticStrength::Light);
}

} // namespace Modules::RP::UI::SceneComponents
