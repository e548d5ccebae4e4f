/*
 * Do starts the state and a countdown held in `_stopper`, and the countdown switches the animator
 * off.
 */
#include "utils/AnimTween.h"

namespace Modules::Utils::SceneComponents {

void AnimTween::Do() {
    // Otherwise the old countdown would cut the new play short: with `_endTime` 2, a Do at 0 s and
    // another at 1.5 s must end at 3.5 s, not at 2 s.
    if (IsRoutineRunning(_stopper)) StopRoutine(_stopper);
    _stopper = {};
    Engine::Animator* animator = _animator.Get();
    if (!animator) return;
    animator->enabled = true;
    animator->Play(_animKey, 0, 0.0f);
    _stopper = StartRoutine(StopAfterEndTime());
}

Engine::Routine AnimTween::StopAfterEndTime() {
    co_await Engine::WaitForSeconds(_endTime);
    if (Engine::Animator* animator = _animator.Get()) animator->enabled = false;
    _stopper = {};
}

void AnimTween::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("Do", &AnimTween::Do);
}

} // namespace Modules::Utils::SceneComponents
