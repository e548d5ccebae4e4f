#pragma once
// View component on the object with the enemy's wall-touch trigger: a trigger contact with a collider
// tagged "Wall" raises WallTouchedSignal on the enemy's entity.
// Limitations: contacts before the spawn, or after the entity died, are ignored.
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/World.h"
#include "view/ViewComponent.h"

namespace Modules::RP::Enemy::ViewComponents {

class ClimbOnWallTrigger : public ViewHub::ViewComponent {
public:
    // Remembers the entity (and its world).
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
    // Raises WallTouchedSignal when `other` is tagged "Wall".
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Ecs::PackedEntity _entity;
    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP::Enemy::ViewComponents
