/*
 * Turns each arrow that carries HittedSignal into an area hit: a physics query collects colliders
 * around it, each collider is resolved to an enemy entity, and that enemy receives a HittedSignal
 * of its own. Radius and damage depend only on the upgrade levels, so they are computed once for
 * all arrows of the frame.
 */
#include "game/bonuses/ExplosionShotProcessing.h"

#include "data/config/PlayerUpgradesExtension.h"
#include "game/enemy/Components.h"
#include "game/shooting/BulletAnimations.h"
#include "physicsbridge/OtherEntity.h"
#include "platform/physics/PhysicsWorld.h"

namespace Modules::RP::PlayerUpgrade {

using namespace Shooting::Components;

void ExplosionShotProcessing::Run(Ecs::Systems&) {
    if (_upgrades->ExplosionShotLevel <= 0 || _bullets.Count() == 0) return;
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    const float radius =
        Data::PlayerUpgradesExtension::GetUpgrade(_config->ExplosionRange, _upgrades->ExplosionShotLevel);
    const float damage = _config->GetPlayerDamage(_upgrades->DamageIncreasedLevel, _upgrades->DamageBought) *
                         _config->ExplosionShootDmgMultiplier;
    for (int bullet : _bullets) {
        const Engine::Transform* transform = _bullets.Get<ViewHub::SceneView>(bullet).Transform.Get();
        if (physics && transform) {
            const uint32_t mask = physics->GetSettings().GetMask({"Enemy"});
            const int found = physics->OverlapSphere(transform->GetPosition(), radius, _hitted, mask);
            for (int i = 0; i < found; ++i) {
                int enemy = 0;
                if (!UPhysics::EntityOf(&_hitted[i]->GetSceneObject()).Unpack(*_world, enemy)) continue;
                // This check also covers enemies with several colliders and overlapping
                // explosions: the first one to reach an enemy sets its damage, and the later ones
                // skip it.
                if (!_world->Has<Enemy::Components::Enemy>(enemy) || _world->Has<HittedSignal>(enemy))
                    continue;
                _world->Add<HittedSignal>(enemy).CustomDamage = damage;
            }
        }
        // Outside the physics check, so the effect plays even when there is no physics world or no
        // transform.
        if (auto* effects = _bullets.Get<BulletAnimations>(bullet).Animations.Get()) effects->OnExplosion();
    }
}

} // namespace Modules::RP::PlayerUpgrade
