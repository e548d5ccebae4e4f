/*
 * Checks the vibration setting before each haptic pulse, and unparents an effect's object so that
 * DetachAndPlay can start it independently.
 */
#include "feedback/Misc.h"

#include "feedback/VibroSettings.h"
#include "platform/scene/SceneObject.h"

namespace Modules::RP {

void Misc::PlayVibro(Engine::Haptics::HapticStrength strength) {
    if (Modules::VibroService::VibroSettings::VibroEnabled()) Engine::Haptics::Play(strength);
}

void Misc::Detach(Engine::Component& effect) {
    effect.GetSceneObject().SetParent(nullptr, true);
}

} // namespace Modules::RP
