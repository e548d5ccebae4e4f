#pragma once
// Registers the physics types with the content registry: the colliders (BoxCollider, SphereCollider,
// CapsuleCollider), Rigidbody and TriggerCounter, each with every authored field.
// Limitations: layers and the collision matrix come from the layers document (LayerSettings.h), not
// from components.
#include "platform/content/ComponentRegistry.h"

namespace Engine {

// Adds every component type of the physics module to `registry`.
void RegisterPhysicsTypes(ComponentRegistry& registry);

} // namespace Engine
