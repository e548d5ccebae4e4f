#pragma once
// Something that can make a scene instance for an entity: an entity template that, given an entity
// the caller created, instantiates a fresh copy of itself and binds it to that entity.
#include "platform/ecs/World.h"

namespace Engine {
class SceneObject;
}

namespace Modules::ViewHub {

class IUViewElement {
public:
    virtual ~IUViewElement() = default;
    // Instantiates a copy bound to `entity`; returns the copy's root, or nullptr when none was made.
    virtual Engine::SceneObject* Allocate(int entity, Ecs::World& world) = 0;
};

} // namespace Modules::ViewHub
