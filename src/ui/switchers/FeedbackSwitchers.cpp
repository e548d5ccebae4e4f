/*
 * Plays one sound or haptic pulse on show, then continues the chain at once.
 */
#include "ui/switchers/FeedbackSwitchers.h"

#include "feedback/Misc.h"
#include "feedback/SoundController.h"

namespace Modules::RP::SceneComponents {

void SoundSwitcher::Show(int current) {
    if (SoundController* sound = SoundController::Instance()) {
        if (_soundType == SoundType::Win) sound->OnLevelWin();
        else if (_soundType == SoundType::Loose) sound->OnLevelFail();
    }
    // Runs even without a sound controller, so a missing one does not stop the chain.
    ShowNext(current);
}

} // namespace Modules::RP::SceneComponents

void VibroSwitcher::Show(int current) {
    Modules::RP::Misc::PlayVibro(_vibroType);
    ShowNext(current);
}
