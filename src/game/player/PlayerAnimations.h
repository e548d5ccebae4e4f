#pragma once
// The archer's animation hooks: the running speed, the shot (with its sound), a random victory
// trigger and the death trigger (which also hides the health bar). Parameter names are authored.
// Limitations: without an animator the parameters are skipped (the sound and the bar still act); an
// empty victory list does nothing.
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Modules::RP::Player::SceneComponents {

class PlayerAnimations : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::SceneObject> _hpBar; // hidden on death
    std::string _runKey;                     // float parameter: running speed
    std::string _shootKey;                   // trigger: a shot
    std::vector<std::string> _winKeys;       // triggers: victory, one picked at random
    std::string _deathKey;                   // trigger: death

    // Sets the running parameter.
    void OnRun(float speed);
    // Sets the shot trigger and plays the shot sound.
    void OnShoot();
    // Sets one victory trigger picked uniformly at random.
    void OnWin();
    // Sets the death trigger and hides the health bar.
    void OnDeath();
};

} // namespace Modules::RP::Player::SceneComponents
