/*
 * Runs one step of a show or hide chain over time. Show and Hide store the index in `_current` and
 * go to Begin, which starts the class's routine through StartOn or, if that is refused, does the
 * closing work at once; an animator hide may skip Begin altogether. A routine locks the chain,
 * waits, unlocks, clears its handle and then passes on. StopChain cancels it through that same
 * handle, so `_enumerator` has to match what is running.
 */
#include "ui/switchers/TimedSwitchers.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"

namespace UICoreECS {

namespace {

// Starts `routine` on `owner`; false when it cannot run there (inactive object).
bool StartOn(Engine::Component& owner, Engine::RoutineHandle& handle, Engine::Routine routine) {
    if (!owner.GetSceneObject().ActiveInHierarchy() || !owner.IsEnabled()) {
        // Drops any older handle, so a later Stop finds nothing to stop.
        handle = {};
        return false;
    }
    handle = owner.StartRoutine(std::move(routine));
    return true;
}

void Stop(Engine::Component& owner, Engine::RoutineHandle& handle) {
    if (!handle.IsNull()) owner.StopRoutine(handle);
    handle = {};
}

// Runs last in a step: it hands the unchanged index on in the direction the step was started with.
void PassOn(AScreenSwitcher& switcher, bool show, int current) {
    if (show) switcher.ShowNext(current);
    else switcher.HideNext(current);
}

} // namespace

// --- MoveScreenSwitch ---

void MoveScreenSwitch::StopChain() { Stop(*this, _enumerator); }
void MoveScreenSwitch::Show(int current) {
    _current = current;
    Begin(true);
}
void MoveScreenSwitch::Hide(int current) {
    _current = current;
    Begin(false);
}

void MoveScreenSwitch::Begin(bool show) {
    if (StartOn(*this, _enumerator, Move(show))) return;
    // At t = 1 the start point cancels out, so the screen lands on the target as it would after a
    // full slide.
    Place(show, From(show), 1.0f);
    PassOn(*this, show, _current);
}

// All three transforms must be widgets. A single missing or plain one switches the whole slide to
// world positions, since anchored and world coordinates cannot be mixed in one interpolation.
bool MoveScreenSwitch::IsWidget() const {
    auto isWidget = [](const Engine::Ref<Engine::Transform>& t) {
        return t.Get() && t.Get()->GetSceneObject()->GetComponent<Engine::RectTransform>();
    };
    return isWidget(_screenTransform) && isWidget(_hidepoint) && isWidget(_showPoint);
}

glm::vec3 MoveScreenSwitch::PositionOf(const Engine::Transform& point) const {
    if (IsWidget()) return glm::vec3(point.GetSceneObject()->GetComponent<Engine::RectTransform>()->AnchoredPosition, 0.0f);
    return point.GetPosition();
}

// The slide starts at the opposite point, not where the screen stands: a show that interrupts a
// half-finished hide begins again at the hide point. A missing point counts as the origin.
glm::vec3 MoveScreenSwitch::From(bool show) const {
    const Engine::Transform* from = (show ? _hidepoint : _showPoint).Get();
    return from ? PositionOf(*from) : glm::vec3(0.0f);
}

void MoveScreenSwitch::Place(bool show, glm::vec3 from, float t) const {
    Engine::Transform* screen = _screenTransform.Get();
    const Engine::Transform* to = (show ? _showPoint : _hidepoint).Get();
    if (!screen || !to) return;
    // Only the target is read again here, while `from` stays as the caller took it. From x = -800
    // to x = 0, t = 0.25 gives -600.
    const glm::vec3 at = from + (PositionOf(*to) - from) * t;
    if (IsWidget()) screen->GetSceneObject()->GetComponent<Engine::RectTransform>()->AnchoredPosition = glm::vec2(at);
    else screen->SetPosition(at);
}

Engine::Routine MoveScreenSwitch::Move(bool show) {
    LockChain();
    const double start = Engine::Time::TimeAsDouble();
    const glm::vec3 from = From(show);
    for (;;) {
        const double elapsed = Engine::Time::TimeAsDouble() - start;
        // With a time of zero or less, or NaN, the loop ends before the division below, so that
        // never divides by zero.
        if (!(elapsed < _transitionTime)) break;
        Place(show, from, std::clamp(static_cast<float>(elapsed / _transitionTime), 0.0f, 1.0f));
        co_await Engine::NextFrame();
    }
    // The last pass of the loop falls short of 1: with a time of 1 s and frames of 0.3 s it places
    // at 0, 0.3, 0.6 and 0.9, and this call closes the gap.
    Place(show, from, 1.0f);
    UnlockChain();
    // Cleared before passing on, because the next step is called from inside this routine and a
    // StopChain reached from there must not try to stop it.
    _enumerator = {};
    PassOn(*this, show, _current);
}

// --- SleepSwithcer ---

void SleepSwithcer::StopChain() { Stop(*this, _enumerator); }
void SleepSwithcer::Show(int current) {
    _current = current;
    Begin(true);
}
void SleepSwithcer::Hide(int current) {
    _current = current;
    Begin(false);
}

void SleepSwithcer::Begin(bool show) {
    if (StartOn(*this, _enumerator, SleepRoutine(show))) return;
    PassOn(*this, show, _current);
}

Engine::Routine SleepSwithcer::SleepRoutine(bool show) {
    // The lock is held for the whole pause and released before the next step, which may want to
    // take it.
    LockChain();
    co_await Engine::WaitForSeconds(_sleepTime);
    UnlockChain();
    _enumerator = {};
    PassOn(*this, show, _current);
}

// --- AnimatorScreenSwitch ---

void AnimatorScreenSwitch::StopChain() {
    Stop(*this, _enumerator);
    // The routine that would have switched the animator off is gone, so that has to happen here.
    if (Engine::Animator* anim = _anim.Get()) anim->SetEnabled(false);
}
void AnimatorScreenSwitch::Show(int current) {
    _current = current;
    Begin(true);
}
void AnimatorScreenSwitch::Hide(int current) {
    _current = current;
    // This path takes no lock, starts no routine and leaves the animator as it is.
    if (!_hideAnim) {
        HideNext(current);
        return;
    }
    Begin(false);
}

void AnimatorScreenSwitch::Begin(bool show) {
    if (StartOn(*this, _enumerator, AnimRoutine(show))) return;
    if (Engine::Animator* anim = _anim.Get()) anim->SetEnabled(false);
    PassOn(*this, show, _current);
}

Engine::Routine AnimatorScreenSwitch::AnimRoutine(bool show) {
    LockChain();
    const std::string& state = show ? _showAnimKeyword : _hideAnimKeyword;
    if (Engine::Animator* anim = _anim.Get()) {
        anim->SetEnabled(true);
        anim->Play(state, 0, 0.0f);
    }
    co_await Engine::WaitForSeconds(show ? _animTime : _hideTime);
    // The animator is fetched again after each wait, as it may have been destroyed meanwhile.
    // Jumping to the end gives the final pose even when the wait was shorter than the state.
    if (Engine::Animator* anim = _anim.Get()) anim->Play(state, 0, 1.0f);
    // The animator needs a frame while still enabled to apply that pose.
    co_await Engine::NextFrame();
    if (Engine::Animator* anim = _anim.Get()) anim->SetEnabled(false);
    UnlockChain();
    _enumerator = {};
    PassOn(*this, show, _current);
}

} // namespace UICoreECS
