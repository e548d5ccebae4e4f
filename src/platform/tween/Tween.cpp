/*
 * Implements the tween handle, which holds only ids and finds its manager and TweenCore again on
 * each call. Setters write straight into that core and return the handle for chaining. When the
 * core is not found, setters do nothing and getters return false or zero, so a handle may outlive
 * its tween.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/services/Assert.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenManager.h"

namespace Engine {

TweenManager* Tween::Manager() const {
    return static_cast<TweenManager*>(Detail::LookUpObject(_manager));
}

Detail::TweenCore* Tween::Core() const {
    TweenManager* manager = Manager();
    // Every other method here relies on this null check, so a handle whose manager is gone acts
    // like one whose tween has ended.
    return manager ? manager->Resolve(_index, _generation) : nullptr;
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

bool Tween::IsPlaying() const {
    const Detail::TweenCore* core = Core();
    // Only the pause flag is tested, not whether any time has passed yet.
    return core && !core->Paused;
}

Tween& Tween::SetEase(Ease ease) {
    if (Detail::TweenCore* core = Core()) core->Curve = ease;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (Detail::TweenCore* core = Core()) {
        core->Curve = ease;
        core->Overshoot = overshoot;
    }
    return *this;
}

// The number of arguments decides which curves are shaped: one extra value is the overshoot of the
// back curves, two are the amplitude and period of the elastic ones. Values not passed keep their
// earlier setting.
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (Detail::TweenCore* core = Core()) {
        core->Curve = ease;
        core->Amplitude = amplitude;
        core->Period = period;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Detail::TweenCore* core = Core()) {
        RAMPART_ASSERT(!core->Nested || loops >= 0,
                       "Tween::SetLoops: a tween inside a sequence cannot loop forever");
        // Any negative count becomes -1, meaning endless, and zero becomes one: -5 gives -1, 0
        // gives 1, 3 stays 3.
        core->Loops = loops < 0 ? -1 : std::max(1, loops);
        core->Looping = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Detail::TweenCore* core = Core()) core->Delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Detail::TweenCore* core = Core()) core->Relative = relative;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (Detail::TweenCore* core = Core()) core->Unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (Detail::TweenCore* core = Core()) {
        // Replacing the target of such a tween would part the object it is tied to from the one it
        // changes.
        RAMPART_ASSERT(!Detail::HasIntrinsicTarget(*core),
                       "Tween::SetTarget: transform and fade tweens already have their target");
        core->HasTarget = true;
        // Stores the id rather than a pointer, so the tween does not keep the target alive.
        core->TargetId = target.GetObjectId();
    }
    return *this;
}

namespace {
// The member pointer selects which callback to replace, so the four setters below share one path.
// CallbackEpoch counts each replacement, even by an empty function; a new callback setter should
// go through here to keep that count right.
Tween& SetCallback(Tween& self, Detail::TweenCore* core, std::function<void()> Detail::TweenCore::*slot,
                   std::function<void()> callback) {
    if (core) {
        core->*slot = std::move(callback);
        ++core->CallbackEpoch;
    }
    return self;
}
} // namespace

Tween& Tween::OnComplete(std::function<void()> callback) {
    return SetCallback(*this, Core(), &Detail::TweenCore::OnComplete, std::move(callback));
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    return SetCallback(*this, Core(), &Detail::TweenCore::OnStepComplete, std::move(callback));
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    return SetCallback(*this, Core(), &Detail::TweenCore::OnUpdate, std::move(callback));
}

Tween& Tween::OnKill(std::function<void()> callback) {
    return SetCallback(*this, Core(), &Detail::TweenCore::OnKill, std::move(callback));
}

void Tween::Pause() {
    if (Detail::TweenCore* core = Core()) {
        RAMPART_ASSERT(!core->Nested, "Tween::Pause: a tween inside a sequence follows its sequence");
        core->Paused = true;
    }
}

void Tween::Play() {
    // Needs no check for nesting, since Insert already cleared the flag on a nested tween.
    if (Detail::TweenCore* core = Core()) core->Paused = false;
}

void Tween::Kill(bool complete) {
    // Manager() can be used unchecked here: a core was just found, which takes a live manager.
    if (Detail::TweenCore* core = Core()) Manager()->End(*core, complete, false);
}

float Tween::GetDuration(bool includeLoops) const {
    const Detail::TweenCore* core = Core();
    if (!core) return 0.0f;
    // Without loops this is the length of one pass.
    return static_cast<float>(includeLoops ? core->FullDuration() : core->Duration);
}

float Tween::GetElapsed() const {
    const Detail::TweenCore* core = Core();
    // Reads Position, which is kept apart from the core's Elapsed.
    return core ? static_cast<float>(core->Position) : 0.0f;
}

int Tween::GetCompletedLoops() const {
    const Detail::TweenCore* core = Core();
    return core ? Detail::CompletedLoops(*core) : 0;
}

} // namespace Engine
