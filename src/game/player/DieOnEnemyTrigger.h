#pragma once
// View component on the archer's trigger: an enemy body (a collider whose object is tagged "Enemy")
// entering it kills the archer at once, whatever its health, by raising DestroySignal on its entity.
// Contacts before the spawn, after the entity died, or while the object is being destroyed are ignored.
// Limitations: the world given at spawn must outlive the object.
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/World.h"
#include "view/ViewComponent.h"

namespace Modules::RP::Player {

class DieOnEnemyTrigger : public ViewHub::ViewComponent {
public:
    // The tag of the colliders that kill on contact.
    static constexpr const char* EnemyTag = "Enemy";

    // Remembers the archer's entity (and its world).
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
    // Raises DestroySignal on the archer when an enemy body enters.
    void OnTriggerEnter(Engine::Collider& other) override;

    const Ecs::PackedEntity& GetEntity() const { return _entity; }

private:
    Ecs::PackedEntity _entity;
    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP::Player
