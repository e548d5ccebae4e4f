#pragma once
// Content registration of the tutorial's scene types: the tutorial level's and the tutorial ladder's
// view components and the two hands.
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP::Tutorial {

// Registers TutorialLevelComponent, TutorialLadder, TutorialHand and TapTutorialHand with their
// authored fields.
void RegisterTutorialTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP::Tutorial
