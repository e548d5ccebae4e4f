/*
 * Puts an effect back into its pool when its particles stop; a stop before EntityInit, or after
 * the entity is gone, is ignored.
 */
#include "game/shooting/PoolParticleEvent.h"

#include "game/shooting/Components.h"

namespace Modules::RP::Shooting::ViewComponents {

void PoolParticleEvent::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    _entity = ecsWorld.PackEntity(ecsEntity);
    _world = &ecsWorld;
}

void PoolParticleEvent::OnParticleSystemStopped() {
    int entity = 0;
    if (!_world || !_entity.Unpack(*_world, entity)) return;
    // Get is called for its side effect: it adds the tag.
    _world->Get<Components::InPoolTag>(entity);
}

} // namespace Modules::RP::Shooting::ViewComponents
