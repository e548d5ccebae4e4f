/*
 * Translates a physics contact into signals for the systems: one on a new entity for the damage,
 * one on the arrow itself to end its flight.
 */
#include "game/shooting/BulletOnTrigger.h"

#include "game/shooting/Components.h"
#include "platform/physics/Collider.h"
#include "utils/SceneObjectExtensions.h"
#include "view/EntityRef.h"

namespace Modules::RP::Shooting::ViewComponents {

void BulletOnTrigger::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    ecsWorld.Get<Components::BulletHitTrigger>(ecsEntity).HitTrigger = this;
    _entity = ecsWorld.PackEntity(ecsEntity);
    _world = &ecsWorld;
    _isActive = true;
}

void BulletOnTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!_isActive || !other.CompareTag("Enemy")) return;
    int arrow = 0;
    if (!_world || !_entity.Unpack(*_world, arrow)) return;
    ViewHub::EntityRef* enemy = nullptr;
    if (Utils::TryGetComponentInParent(&other.GetSceneObject(), enemy)) {
        const Components::CustomDamage* custom = _world->TryGet<Components::CustomDamage>(arrow);
        // An arrow without CustomDamage reports 0.
        const float damage = custom ? custom->Value : 0.0f;
        auto& hit = _world->Get<Components::BulletHittedEnemySignal>(_world->NewEntity());
        hit.CustomDamage = damage;
        hit.Enemy = enemy->Entity;
        hit.Bullet = _entity;
    }
    // Set even if no EntityRef was found above the collider: the flight then ends with no damage
    // signal.
    _world->Get<Components::HittedSignal>(arrow);
    // Touching a second collider of the same enemy would otherwise report the hit twice.
    _isActive = false;
}

} // namespace Modules::RP::Shooting::ViewComponents
