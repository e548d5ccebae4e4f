#pragma once
// The base of view components: scene components of an entity template that, at spawn, copy what they
// wrap (an agent, a rigid body, a renderer) into components of the entity, or remember the entity for
// later engine callbacks. ViewElement calls EntityInit once, in the order of its `_components` list.
#include "platform/ecs/World.h"
#include "platform/scene/Component.h"

namespace Modules::ViewHub {

class ViewComponent : public Engine::Component {
public:
    // Binds this component to the spawned entity. `parentOnScene` is always true; nothing reads it.
    virtual void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) = 0;
};

} // namespace Modules::ViewHub
