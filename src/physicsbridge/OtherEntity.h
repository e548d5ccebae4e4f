#pragma once
// How the physics bridge names the other party of a contact: the entity of the nearest EntityRef on
// the object or its ancestors, or the null entity.
#include "platform/ecs/PackedEntity.h"
#include "platform/scene/SceneObject.h"

namespace Modules::UPhysics {

// The entity bound to `object` or its nearest bound ancestor; null for none (or a null object).
Ecs::PackedEntity EntityOf(const Engine::SceneObject* object);

} // namespace Modules::UPhysics
