#pragma once
// Registers the audio types with the content registry: AudioClip (a configuration asset) and
// AudioSource (a scene component).
#include "platform/content/ComponentRegistry.h"

namespace Engine {

// Adds every type of the audio module to `registry`.
void RegisterAudioTypes(ComponentRegistry& registry);

} // namespace Engine
