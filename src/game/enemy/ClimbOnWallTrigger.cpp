/*
 * Links a physics contact to the entity world: EntityInit must run first, and the Get call on the
 * signal is made only for its effect of putting the signal on the entity.
 */
#include "game/enemy/ClimbOnWallTrigger.h"

#include "game/level/InteractionComponents.h"
#include "platform/physics/Collider.h"

namespace Modules::RP::Enemy::ViewComponents {

void ClimbOnWallTrigger::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    _entity = ecsWorld.PackEntity(ecsEntity);
    _world = &ecsWorld;
}

void ClimbOnWallTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Wall")) return;
    int entity = 0;
    if (!_world || !_entity.Unpack(*_world, entity)) return;
    _world->Get<InteractionObject::Components::WallTouchedSignal>(entity);
}

} // namespace Modules::RP::Enemy::ViewComponents
