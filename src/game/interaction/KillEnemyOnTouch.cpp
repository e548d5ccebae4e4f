/*
 * Turns a trigger contact into a hit signal on the touched entity, using the world kept from
 * EntityInit.
 */
#include "game/interaction/KillEnemyOnTouch.h"

#include "game/shooting/Components.h"
#include "physicsbridge/OtherEntity.h"
#include "platform/physics/Collider.h"

namespace Modules::RP::InteractionObject {

void KillEnemyOnTouch::EntityInit(int, Ecs::World& ecsWorld, bool) {
    _world = &ecsWorld;
}

void KillEnemyOnTouch::OnTriggerEnter(Engine::Collider& other) {
    if (!_world || _world->IsDestroyed() || !other.CompareTag("Enemy")) return;
    int entity = 0;
    // A tagged collider may have no live entity behind it; unpacking then fails and no hit is
    // raised.
    if (!UPhysics::EntityOf(&other.GetSceneObject()).Unpack(*_world, entity)) return;
    _world->Get<Shooting::Components::HittedSignal>(entity).CustomDamage = KillDamage;
}

} // namespace Modules::RP::InteractionObject
