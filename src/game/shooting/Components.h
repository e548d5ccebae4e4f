#pragma once
// The shot and hit signals that connect the archer, the arrows, the enemies and the particle pool,
// and the arrow's and the pooled effects' own components (flight record, pool tag, hit trigger,
// effects, kinds of effect).
// Limitations: scene-side parts (transforms, view components, particle systems) are held by handle;
// a destroyed target reads as null and users test it before use.
#include <glm/vec3.hpp>

#include "platform/ecs/PackedEntity.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Engine {
class ParticleSystem;
}

namespace Modules::RP::Shooting::ViewComponents {
class BulletOnTrigger;
class BulletAnimations;
} // namespace Modules::RP::Shooting::ViewComponents

namespace Modules::RP::Shooting::Components {

// Signal on an entity of its own: the archer shoots at an enemy this frame.
struct ShotSignal {
    glm::vec3 ShootPoint{0.0f};            // world position of the archer's shoot point
    Engine::Ref<Engine::Transform> Target; // the target enemy's transform
    glm::vec3 TargetPosition{0.0f};        // the target's world position at the shot
    Ecs::PackedEntity TargetEntity;        // the target enemy
};

// Contact signal. On an arrow: it touched an enemy (CustomDamage stays 0). On an enemy: it was hit;
// CustomDamage > 0 replaces the normal arrow damage.
struct HittedSignal {
    float CustomDamage = 0.0f;
};

// Signal on an entity of its own: one arrow hit one enemy. CustomDamage 0 means the normal damage.
struct BulletHittedEnemySignal {
    float CustomDamage = 0.0f;
    Ecs::PackedEntity Enemy;
    Ecs::PackedEntity Bullet;
};

// The kinds of pooled particle effects.
enum class ParticleType : int { Hit = 0, Explosion = 1, Frost = 2 };

// Signal on an entity of its own: play one effect of this kind at this transform.
struct PlayParticleSignal {
    Shooting::Components::ParticleType ParticleType = Shooting::Components::ParticleType::Hit;
    Engine::Ref<Engine::Transform> TempParent;
};

// Every arrow: where its flight started, its target and the flight's timing.
struct Bullet {
    glm::vec3 Start{0.0f};                 // world position the flight starts from (the shoot point)
    Engine::Ref<Engine::Transform> Target; // the target enemy's transform
    glm::vec3 TargetPosition{0.0f};        // the target's last known world position
    Ecs::PackedEntity TargetEntity;        // the target enemy
    float SpawnTime = 0.0f;                // game time at launch, seconds
    float FloatTime = 0.0f;                // flight duration, seconds (at least 0.1)
};

// The arrow's hit detector.
struct BulletHitTrigger {
    Engine::Ref<ViewComponents::BulletOnTrigger> HitTrigger;
};

// The arrow's effects (trail, particle requests).
struct BulletAnimations {
    Engine::Ref<ViewComponents::BulletAnimations> Animations;
};

// Damage this arrow deals instead of the normal arrow damage.
struct CustomDamage {
    float Value = 0.0f;
};

// Tag: the arrow or effect is idle in its pool (an idle arrow is hidden).
struct InPoolTag {};

// A pooled effect's particle system.
struct Particle {
    Engine::Ref<Engine::ParticleSystem> ParticleSystem;
};

// Kinds of pooled effect.
struct HitParticleTag {};
struct ExplosionParticleTag {};
struct FrostParticleTag {};

} // namespace Modules::RP::Shooting::Components
