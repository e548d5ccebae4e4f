#pragma once
// View component on the arrow's trigger collider: the first contact with an object tagged "Enemy"
// ends the flight. It reports the hit for damage (a BulletHittedEnemySignal naming the enemy, when
// the touched collider belongs to an entity) and marks the arrow with HittedSignal; then it ignores
// every further contact until the arrow is launched again (SetActive(true)).
// Limitations: the world given at spawn must outlive the arrow's object (destroying the world
// destroys every spawned object).
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/World.h"
#include "view/ViewComponent.h"

namespace Modules::RP::Shooting::ViewComponents {

class BulletOnTrigger : public ViewHub::ViewComponent {
public:
    // Gives the arrow BulletHitTrigger pointing here, remembers the arrow and its world, and arms.
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
    // Arms (true) or disarms (false) the detector.
    void SetActive(bool value) { _isActive = value; }
    // Whether a contact still counts.
    bool IsActive() const { return _isActive; }
    // Reports the hit of an armed arrow on an "Enemy"-tagged collider, then disarms.
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool _isActive = false;
    Ecs::PackedEntity _entity;
    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP::Shooting::ViewComponents
