#pragma once
// Registers the sound and vibration types with the content registry: SoundController, the
// vibration setting's installer and its toggle. The clips and sources they name are the audio
// module's types (Engine::RegisterAudioTypes).
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP {

// Adds every type of the feedback module to `registry`.
void RegisterFeedbackTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP
