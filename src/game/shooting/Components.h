#pragma once
// The shot and hit signals that connect the archer, the arrows, the enemies and the particle pool.
// The arrow's own components (flight record, pool tag, hit trigger) live beside them with the
// arrow feature.
#include <glm/vec3.hpp>

#include "platform/ecs/PackedEntity.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Modules::RP::Shooting::Components {

// Signal on an entity of its own: the archer shoots at an enemy this frame.
struct ShotSignal {
    glm::vec3 ShootPoint{0.0f};                // world position of the archer's shoot point
    Engine::Ref<Engine::Transform> Target;     // the target enemy's transform
    glm::vec3 TargetPosition{0.0f};            // the target's world position at the shot
    Ecs::PackedEntity TargetEntity;            // the target enemy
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

} // namespace Modules::RP::Shooting::Components
