#pragma once
// The scene side of an entity binding: spawning a template instance puts this component on the
// instance's root so that physics and overlap code can get from a collider back to its entity.
// Limitations: the reference is kept after the entity dies; test it for being alive before use.
#include "platform/ecs/PackedEntity.h"
#include "platform/scene/Component.h"

namespace Modules::ViewHub {

class EntityRef : public Engine::Component {
public:
    Ecs::PackedEntity Entity; // the entity bound to this scene object
};

} // namespace Modules::ViewHub
