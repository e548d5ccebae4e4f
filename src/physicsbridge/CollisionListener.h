#pragma once
// View component that turns the collisions of its scene object into Collidied signals on its entity,
// with the engine's collision record and the entity of the other party's object (through EntityRef on
// it or its nearest ancestor). Only collision begin is reported.
// Place it only on templates that are spawned before they can collide: a collision before spawn is a
// content mistake and is logged and ignored; contacts after the entity died are ignored.
// Limitations: as for TriggerListener, the world given at spawn must outlive the object.
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/World.h"
#include "view/ViewComponent.h"

namespace Modules::UPhysics {

class CollisionListener : public Modules::ViewHub::ViewComponent {
public:
    Ecs::PackedEntity Entity; // the entity it reports to; null until EntityInit

    // Remembers the entity (and its world).
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
    // Raises Collidied on the entity.
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Ecs::World* _world = nullptr;
    bool _reportedUnbound = false;
};

} // namespace Modules::UPhysics
