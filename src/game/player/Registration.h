#pragma once
// Registers the archer's scene types with the content registry: PlayerTemplate, DieOnEnemyTrigger and
// PlayerAnimations. Register after the view types (PlayerTemplate copies ViewElement's fields).
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP::Player {

void RegisterPlayerTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP::Player
