/*
 * Carries an animation event into the entity world as a signal, using the entity that EntityInit
 * stored.
 */
#include "game/enemy/EnemyAttackEvent.h"

#include "game/enemy/Components.h"

namespace Modules::RP::Enemy::ViewComponents {

void EnemyAttackEvent::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    _entity = ecsWorld.PackEntity(ecsEntity);
    _world = &ecsWorld;
}

void EnemyAttackEvent::OnAttack() {
    int entity = 0;
    if (!_world || !_entity.Unpack(*_world, entity)) return;
    _world->Get<Components::AttackedSignal>(entity);
}

void EnemyAttackEvent::DeclareMethods(Engine::MethodTable& table) {
    // The base class's methods are added first, then OnAttack under the name the clip's event
    // uses.
    ViewComponent::DeclareMethods(table);
    table.Add("OnAttack", &EnemyAttackEvent::OnAttack);
}

} // namespace Modules::RP::Enemy::ViewComponents
