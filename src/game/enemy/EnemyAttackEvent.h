#pragma once
// View component on the enemy object that owns the animator: the attack clip's event calls OnAttack,
// which raises AttackedSignal on the enemy's entity (seen by the next game-group run).
// Limitations: events before the spawn, or after the entity died, are ignored.
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/World.h"
#include "view/ViewComponent.h"

namespace Modules::RP::Enemy::ViewComponents {

class EnemyAttackEvent : public ViewHub::ViewComponent {
public:
    // Remembers the entity (and its world).
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
    // Raises AttackedSignal on the entity.
    void OnAttack();

protected:
    void DeclareMethods(Engine::MethodTable& table) override;

private:
    Ecs::PackedEntity _entity;
    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP::Enemy::ViewComponents
