/*
 * Passes gameplay moments on to the animator under authored parameter names. Each call looks its
 * references up afresh and skips an absent one.
 */
#include "game/player/PlayerAnimations.h"

#include "feedback/SoundController.h"
#include "platform/scene/Random.h"

namespace Modules::RP::Player::SceneComponents {

void PlayerAnimations::OnRun(float speed) {
    if (Engine::Animator* animator = _animator.Get()) animator->SetFloat(_runKey, speed);
}

void PlayerAnimations::OnShoot() {
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(_shootKey);
    if (SoundController* sound = SoundController::Instance()) sound->OnShoot();
}

void PlayerAnimations::OnWin() {
    if (_winKeys.empty()) return;
    // The index is used directly, so Range's upper bound counts as exclusive: three names give 0,
    // 1 or 2.
    const int index = Engine::Random::Range(0, static_cast<int>(_winKeys.size()));
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(_winKeys[index]);
}

void PlayerAnimations::OnDeath() {
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(_deathKey);
    if (Engine::SceneObject* bar = _hpBar.Get()) bar->SetActive(false);
}

} // namespace Modules::RP::Player::SceneComponents
