#pragma once
// The archer's components: the Player record (health, its bar, shoot point, animations and the
// current target) and Reload, present while the archer reloads.
// Limitations: the bar is the authority for the maximum health; without a bar (content error) the
// health is unbounded above and nothing is shown.
#include "platform/ecs/PackedEntity.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Slider.h"

namespace Modules::RP::Player::SceneComponents {
class PlayerAnimations;
}

namespace Modules::RP::Player::Components {

// The archer; exactly one while a level with an archer is played.
struct Player {
    float CurrentHP = 0.0f;                    // current health
    Engine::Ref<Engine::Slider> HPBar;         // its maximum is the maximum health
    Engine::Ref<Engine::Transform> ShootPoint; // where arrows leave
    Engine::Ref<SceneComponents::PlayerAnimations> Animations;
    Ecs::PackedEntity LookAtEntity;                 // the target enemy, or null
    Engine::Ref<Engine::Transform> LookAtTransform; // that enemy's transform (kept when none)

    // Sets the health, capped at the bar's maximum (NON_HP is ignored): the bar's value follows in
    // 0.2 s and the bar shows only below full health.
    void SetHP(float hp);
};

// On the archer while it reloads.
struct Reload {
    float RemainingTime = 0.0f; // seconds until the next shot is allowed
};

} // namespace Modules::RP::Player::Components
