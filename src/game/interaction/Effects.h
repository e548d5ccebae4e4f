#pragma once
// Plays a one-shot effect of an item where it stands now: the effect leaves its parent (so it no
// longer moves or shrinks with the item), plays, and removes its object once its particles are gone.
#include "platform/anim/ParticleSystem.h"

namespace Modules::RP::InteractionObject {

// Detaches `effect` from its parent and plays it; a non-looping effect's object is destroyed after one
// cycle plus the longest particle life.
void DetachAndPlay(Engine::ParticleSystem& effect);

} // namespace Modules::RP::InteractionObject
