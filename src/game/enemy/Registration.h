#pragma once
// Registers the enemy's scene components (entity template, animations, armour, attack event, wall
// trigger) for content.
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP::Enemy {

// Adds the enemy types to `registry`.
void RegisterEnemyTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP::Enemy
