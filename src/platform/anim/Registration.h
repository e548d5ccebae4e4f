#pragma once
// Registers the animation types with the content registry: animator controllers (documents of kind
// "animator", one shared controller per address), Animator, ParticleSystem and EventCounter.
#include "platform/content/ComponentRegistry.h"

namespace Engine {

// Adds every type of the animation module to `registry`.
void RegisterAnimTypes(ComponentRegistry& registry);

} // namespace Engine
