#pragma once
// The enemy's presentation: animation parameters (ladder hold, climb, attack, win, run tempo), the
// climb lean of the model, frost and dead materials, the critical-hit text, the headshot effect, the
// hit event armour listens to, and the death sequence (freeze, sink).
// Limitations: the hit event reaches the armour components listed in `_onHit` only; tweened effects
// (crit text, sinking) need a TweenManager (TweenManager::Current) and are skipped without one. The
// parameter names are authored; unknown ones are warned about by the animator.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace Modules::Toolbox {
class RagdollComponent;
}

namespace Modules::RP::Enemy::SceneComponents {

class EnemyArmorBreak;

class EnemyAnimations : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::SceneObject> _visual; // the model; leans while on a ladder
    std::string _ladderHold;                  // bool parameter: carrying a ladder
    std::string _winAfterClimbKey;            // bool parameter: the round was lost during a climb
    std::vector<std::string> _winKeys;        // trigger parameters, one picked when the round is lost
    std::string _climbKey;                    // bool parameter: climbing
    std::string _attackKey;                   // trigger parameter: attack
    std::string _runSpeedMultiplier;          // float parameter: run playback speed
    glm::vec2 _speedRange{1.0f, 1.0f};        // range of the random base animation speed
    Engine::Ref<Engine::Text> _showOnCrit;
    Engine::Ref<Engine::ParticleSystem> _showOnHeadshot;
    Engine::Ref<Engine::Renderable> _renderer; // body renderer that shows frost
    std::shared_ptr<Engine::Material> _normalMat;
    std::shared_ptr<Engine::Material> _frozenMat;
    std::vector<Engine::Ref<EnemyArmorBreak>> _onHit; // listeners of the hit event
    Engine::Ref<Engine::Collider> _collider;          // hit collider, off at death
    std::vector<Engine::Ref<Engine::Renderable>> _renderers;
    std::shared_ptr<Engine::Material> _dead;
    Engine::Ref<Engine::SceneObject> _hpBar;
    Engine::Ref<Engine::NavMeshAgent> _agent;
    // Presentation only: the burst played where the enemy dies (none: no burst) and how long a hit
    // shows the renderers of _renderers white.
    Engine::Ref<Engine::ParticleSystem> _deathFx;
    float _hitFlash = 0.12f;
    // A label that says so on a headshot, shown like the crit text (none: only the effect plays).
    Engine::Ref<Engine::Text> _headshotText;

    // Bool parameter _ladderHold.
    void OnLadderHold(bool isHold);
    // A random trigger of _winKeys (none for an empty list).
    void OnWin();
    // Bool parameter _winAfterClimbKey = true.
    void OnWinAfterClimb();
    // Reports no health left, switches animator, collider and agent off, takes the dead material,
    // hides the bar and, after `disappearAfter` s, freezes the ragdoll and sinks 2.5 units over as long.
    void OnDeath(float disappearAfter, Toolbox::RagdollComponent* ragdoll);
    // Leans the model into a ladder (climbing on one) or resets it; bool parameter _climbKey.
    void OnClimb(bool isClimbing, bool isOnLadder);
    // Trigger parameter _attackKey.
    void OnAttack();
    // Raises the hit event with the fraction of health left.
    void OnHit(float hpPercentLeft);
    // Fades the crit label in while shaking its scale, holds it, then hides it.
    void OnCrit();
    // Unparents and plays the headshot effect, when there is one.
    void OnHeadshoot();
    // Run-speed parameter = the drawn base speed × value.
    void ChangeAnimationSpeed(float value);
    // Body material = frozen / normal.
    void OnFrost();
    void OnUnfrost();

    // The base animation speed drawn at start.
    float GetInitSpeed() const { return _initSpeed; }

protected:
    void Start() override;

private:
    // Fades `label` in with a shake, holds it and hides it again; `running` is the animation it replaces.
    void ShowText(Engine::Text* label, Engine::Tween& running);
    Engine::Tween _textTween;
    Engine::Tween _headshotTween; // the running headshot text animation
    float _initSpeed = 1.0f;
};

} // namespace Modules::RP::Enemy::SceneComponents
