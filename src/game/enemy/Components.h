#pragma once
// The enemy components: the living enemy with its health bar and animations, the targeting and
// movement records, the ladder carrier's records, the attack reload and signals, the temporary
// speed factor, and the level's spawn area with its "last wave started" mark. The tutorial's
// entity tag sits here too, because the wave start waits on tutorial enemies.
// Signals (AttackedSignal, EnemyHittedSignal) are removed at the end of the frame by the game's
// provider; the other components stay until a system removes them.
// Limitations: scene parts (bar, animations, ladder, transforms) are held by handle; a destroyed
// target reads as null and is skipped by the systems.
#include <memory>

#include <glm/vec3.hpp>

#include "data/config/EnemyConfig.h"
#include "data/config/SpawnConfig.h"
#include "platform/ecs/PackedEntity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Slider.h"

namespace Modules::RP::InteractionObject {
class LadderTemplate;
}

namespace Modules::RP::Enemy::SceneComponents {
class EnemyAnimations;
}

namespace Modules::RP::Enemy::Components {

// Every living enemy; removed when it dies.
struct Enemy {
    const Data::EnemyConfig* Config = nullptr; // the record of its type
    float CurrentHP = 0.0f;
    Engine::Ref<Engine::Slider> HPBar;                        // the health bar above it
    Engine::Ref<SceneComponents::EnemyAnimations> Animations; // its animations and effects
};

// Tag: an enemy that chooses targets and runs (a ladder carrier gets it after planting its ladder).
struct SimpleEnemy {};

// An enemy still carrying its ladder: the carried object's entity template.
struct EnemyWithLadder {
    Engine::Ref<InteractionObject::LadderTemplate> Ladder;
};

// World point the enemy runs to (beyond the wall).
struct MoveForward {
    glm::vec3 Target{0.0f};
};

// Time of the enemy's last attack start (0 when added).
struct Reload {
    float LastAttackTime = 0.0f;
};

// Signal: the enemy's attack animation reached its hit moment.
struct AttackedSignal {};

// Signal on the archer's entity: an enemy hits it for Damage this frame.
struct EnemyHittedSignal {
    float Damage = 0.0f;
};

// The level's spawn area: the waves start from it.
struct SpawnBox {
    std::shared_ptr<Data::SpawnConfig> Config; // this level instance's own waves and cursor
    Engine::Ref<Engine::BoxCollider> Box;      // the area enemies appear in
};

// Temporary speed factor (frost) and the seconds it still lasts.
struct SpeedChanger {
    float SpeedMultiplier = 0.0f;
    float RemainingTime = 0.0f;
};

// Tag: the enemy has climbed onto the wall.
struct OnWallTag {};

// On the spawn area once its last wave has been started.
struct SpawnedTag {};

// Tag: the enemy's current climb has been started.
struct StartClimbingTag {};

// The entity the enemy runs to (a ladder, later the archer) and that entity's transform.
struct TargetedEntity {
    Ecs::PackedEntity TargetEntity;
    Engine::Ref<Engine::Transform> Target;
};

// The wall place where a ladder carrier plants its ladder.
struct TargetedPosition {
    glm::vec3 Position{0.0f};
};

} // namespace Modules::RP::Enemy::Components

namespace Modules::RP::Tutorial::Components {

// Tag on every entity the tutorial level spawns; while an enemy carrying it lives, no wave starts.
struct TutorialTag {};

} // namespace Modules::RP::Tutorial::Components
