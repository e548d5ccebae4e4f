#pragma once
// Registers the physics bridge's types with the content registry: TriggerListener, CollisionListener,
// RigidbodyRef and UPhysicsProvider.
#include "platform/content/ComponentRegistry.h"

namespace Modules::UPhysics {

void RegisterUPhysicsTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::UPhysics
