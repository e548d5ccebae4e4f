/*
 * Turns a physics contact into a DestroySignal on the entity packed at spawn, leaving the death
 * itself to the systems that read the signal.
 */
#include "game/player/DieOnEnemyTrigger.h"

#include "game/common/Components.h"
#include "platform/physics/Collider.h"

namespace Modules::RP::Player {

void DieOnEnemyTrigger::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    _entity = ecsWorld.PackEntity(ecsEntity);
    _world = &ecsWorld;
}

void DieOnEnemyTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!_world || GetSceneObject().IsMarkedForDestruction()) return;
    if (!other.GetSceneObject().CompareTag(EnemyTag)) return;
    // Unpack writes the live entity index here, and its failure ends the call.
    int entity = 0;
    if (!_entity.Unpack(*_world, entity)) return;
    _world->Get<Modules::RP::Components::DestroySignal>(entity);
}

} // namespace Modules::RP::Player
