#pragma once
// View component that turns the trigger contacts of its scene object into Triggered signals on its
// entity, naming the other collider and that collider's entity (found through EntityRef on the
// collider's object or its nearest ancestor). Only contact begin is reported.
// Until the template is spawned (Entity null) contacts are ignored; so are contacts after the entity
// died.
// Limitations: the world given at spawn must outlive the object (destroying the world destroys every
// spawned object, and an object marked for destruction reports nothing).
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/World.h"
#include "view/ViewComponent.h"

namespace Modules::UPhysics {

class TriggerListener : public Modules::ViewHub::ViewComponent {
public:
    Ecs::PackedEntity Entity; // the entity it reports to; null until EntityInit

    // Remembers the entity (and its world).
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
    // Raises Triggered on the entity.
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Ecs::World* _world = nullptr;
};

} // namespace Modules::UPhysics
