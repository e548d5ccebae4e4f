/*
 * Drives the enemy's look from calls made by other code: animator parameters, materials, the
 * model's pose and tweened texts. Each scene part is looked up through its handle at the moment of
 * use, so a missing part skips its own effect and the rest still runs. Hits are passed on to the
 * armour listeners, and death reuses that same path before it shuts the body down.
 */
#include "game/enemy/EnemyAnimations.h"

#include "feedback/Misc.h"
#include "game/enemy/EnemyArmorBreak.h"
#include "platform/scene/Random.h"
#include "platform/scene/Rotation.h"
#include "platform/tween/TweenManager.h"
#include "view/toolbox/RagdollComponent.h"

namespace Modules::RP::Enemy::SceneComponents {

// The drawn speed is kept as the base that ChangeAnimationSpeed scales later.
void EnemyAnimations::Start() {
    _initSpeed = Engine::Random::Range(_speedRange.x, _speedRange.y);
    if (Engine::Animator* animator = _animator.Get()) animator->SetFloat(_runSpeedMultiplier, _initSpeed);
}

void EnemyAnimations::OnLadderHold(bool isHold) {
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(_ladderHold, isHold);
}

void EnemyAnimations::OnWin() {
    // An empty list has no index to draw.
    if (_winKeys.empty()) return;
    const int index = Engine::Random::Range(0, static_cast<int>(_winKeys.size()));
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(_winKeys[index]);
}

void EnemyAnimations::OnWinAfterClimb() {
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(_winAfterClimbKey, true);
}

void EnemyAnimations::OnDeath(float disappearAfter, Toolbox::RagdollComponent* ragdoll) {
    // Zero health left is below every armour threshold, so pieces still attached for this enemy's
    // type break off now, even after a single killing blow.
    OnHit(0.0f);
    Misc::DetachAndPlay(_deathFx);
    if (Engine::Animator* animator = _animator.Get()) animator->enabled = false;
    if (Engine::Collider* collider = _collider.Get()) collider->enabled = false;
    if (Engine::NavMeshAgent* agent = _agent.Get()) agent->enabled = false;
    for (const auto& handle : _renderers)
        if (Engine::Renderable* renderer = handle.Get()) renderer->Material = _dead;
    if (Engine::TweenManager* tweens = Engine::TweenManager::Current()) {
        // The callback runs after a delay, so it holds a handle and looks the ragdoll up again in
        // case it is gone by then.
        Engine::Ref<Toolbox::RagdollComponent> frozen = ragdoll;
        Engine::Sequence sinking = tweens->CreateSequence();
        // The wait and the sinking each take disappearAfter: with 2 s the body lies until 2 s,
        // freezes, and has sunk at 4 s.
        sinking.AppendInterval(disappearAfter);
        sinking.AppendCallback([frozen] {
            if (Toolbox::RagdollComponent* body = frozen.Get()) body->ToggleRagdoll(false);
        });
        // Relative, so the 2.5 units are counted from where the body lies and not from the world's
        // origin.
        sinking.Append(tweens->Move(GetTransform(), {0.0f, -2.5f, 0.0f}, disappearAfter)
                           .SetRelative()
                           .SetEase(Engine::Ease::Linear));
        sinking.SetTarget(GetSceneObject());
    }
    if (Engine::SceneObject* bar = _hpBar.Get()) bar->SetActive(false);
}

void EnemyAnimations::OnClimb(bool isClimbing, bool isOnLadder) {
    if (Engine::SceneObject* visual = _visual.Get()) {
        Engine::Transform& transform = visual->GetTransform();
        // The lean needs both flags. Climbing without a ladder keeps the upright pose but still
        // sets the climb parameter, and any call with isClimbing false undoes an earlier lean.
        if (isClimbing && isOnLadder) {
            transform.SetLocalPosition({0.0f, -0.85f, -0.5f});
            transform.SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
        } else {
            transform.SetLocalPosition(glm::vec3(0.0f));
            transform.SetLocalEulerAngles(glm::vec3(0.0f));
        }
    }
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(_climbKey, isClimbing);
}

void EnemyAnimations::OnAttack() {
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(_attackKey);
}

void EnemyAnimations::OnHit(float hpPercentLeft) {
    // A _hitFlash of zero or less turns the flash off; the listeners are told either way.
    if (_hitFlash > 0.0f)
        for (const auto& handle : _renderers)
            if (Engine::Renderable* renderer = handle.Get()) renderer->Flash(_hitFlash);
    for (const auto& handle : _onHit)
        if (EnemyArmorBreak* listener = handle.Get()) listener->TryBreak(hpPercentLeft);
}

void EnemyAnimations::OnCrit() {
    ShowText(_showOnCrit.Get(), _textTween);
}

void EnemyAnimations::ShowText(Engine::Text* label, Engine::Tween& running) {
    // Killing with completion runs the old sequence's end step, which hides its label before the
    // new one starts. Crit and headshot texts pass separate tweens, so neither cuts the other
    // short.
    if (running.IsActive()) running.Kill(true);
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!label || !tweens) return;
    label->SetAlpha(0.0f);
    Engine::Ref<Engine::Text> shown = label;
    Engine::Sequence sequence = tweens->CreateSequence();
    sequence.Append(tweens->Fade(*label, 1.0f, 0.2f));
    // Joined to the fade, so both start together; the 0.5 s shake outlasts the 0.2 s fade, and
    // after the 0.5 s hold the label hides at about 1 s.
    sequence.Join(tweens->ShakeScale(label->GetTransform(), 0.5f, glm::vec3(1.0f), 10, 90.0f, true));
    sequence.AppendInterval(0.5f);
    sequence.OnComplete([shown] {
        if (Engine::Text* text = shown.Get()) text->SetAlpha(0.0f);
    });
    running = sequence;
}

void EnemyAnimations::OnHeadshoot() {
    Misc::DetachAndPlay(_showOnHeadshot);
    ShowText(_headshotText.Get(), _headshotTween);
}

// Always scales the base speed, not the current one, so repeated calls do not compound: with a
// base of 1.2, a value of 0.5 gives 0.6 and a later 1 restores 1.2.
void EnemyAnimations::ChangeAnimationSpeed(float value) {
    if (Engine::Animator* animator = _animator.Get())
        animator->SetFloat(_runSpeedMultiplier, _initSpeed * value);
}

void EnemyAnimations::OnFrost() {
    if (Engine::Renderable* renderer = _renderer.Get()) renderer->Material = _frozenMat;
}

void EnemyAnimations::OnUnfrost() {
    if (Engine::Renderable* renderer = _renderer.Get()) renderer->Material = _normalMat;
}

} // namespace Modules::RP::Enemy::SceneComponents
