/*
 * Turns a UI press into a PointerDown on the spawned entity, unpacking the stored handle on each
 * press so that a dead entity is skipped.
 */
#include "input/UPointerListener.h"

#include "input/Components.h"

namespace Modules::UserInput {

void UPointerListener::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    _entity = ecsWorld.PackEntity(ecsEntity);
    _world = &ecsWorld;
}

void UPointerListener::OnPointerDown(const Engine::PointerEventData&) {
    int entity = 0;
    if (!_world || !_entity.Unpack(*_world, entity)) return;
    _world->Get<PointerDown>(entity);
}

} // namespace Modules::UserInput
