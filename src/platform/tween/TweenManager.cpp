/*
 * Owns the pool of tween records, hands out handles to them and drives them every update. The
 * factory methods take a record through Acquire, which also puts it on the tween list or the
 * delayed-call list, and fill in what to play. Updates run through StepList and Step into
 * Detail::Advance. Ending a record only marks it, through Retire; Collect returns marked records
 * to the free list once _busy is back to zero, so callbacks may create and kill tweens while a
 * list is being walked.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <string>

#include "platform/scene/Loop.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Assert.h"
#include "platform/tween/TweenCore.h"

namespace Engine {

using Detail::TweenCore;
using Detail::TweenKind;

namespace {
// An id rather than a pointer, so Current() goes through the object lookup and does not hand out a
// dangling manager.
ObjectId g_current;
} // namespace

TweenManager::TweenManager() {
    // Managers nest: the newest becomes current, and its destructor hands the role back to the one
    // before.
    _previousCurrent = g_current;
    g_current = GetObjectId();
}

TweenManager::TweenManager(Loop& loop) : TweenManager() {
    _loop = &loop;
    // The hooks capture this, so they must be removed before the manager goes away; the destructor
    // does so.
    _tweenHook = loop.AddHook(LoopPhase::Tweens, "Tweens", [this] {
        const double delta = _loop->GetClock().GetDeltaTime();
        // The clock's delta serves as both times here, so scaled and unscaled tweens differ only
        // by _timeScale.
        UpdateTweens(delta, delta);
    });
    _delayedHook = loop.AddHook(LoopPhase::DelayedCalls, "DelayedCalls", [this] {
        const double delta = _loop->GetClock().GetDeltaTime();
        UpdateDelayedCalls(delta, delta);
    });
}

TweenManager::~TweenManager() {
    // StepList, End and KillMatching go on using the members after a callback returns, so the
    // manager has to outlive them.
    RAMPART_ASSERT(_busy == 0, "TweenManager destroyed from inside one of its callbacks");
    if (_loop) {
        _loop->RemoveHook(_tweenHook);
        _loop->RemoveHook(_delayedHook);
    }
    // A manager destroyed while a newer one is current must leave that one in place.
    if (g_current == GetObjectId()) g_current = _previousCurrent;
}

TweenManager* TweenManager::Current() {
    return static_cast<TweenManager*>(Detail::LookUpObject(g_current));
}

// --- records ---

void TweenManager::Reserve(int count) {
    while (static_cast<int>(_pool.size()) < count) {
        // Each record is allocated on its own, so its address stays the same while the pool grows;
        // the lists, the sequence items and references held during callbacks depend on that. Index
        // is its fixed slot in the pool, which Resolve uses.
        auto core = std::make_unique<TweenCore>();
        core->Index = static_cast<uint32_t>(_pool.size());
        _free.reserve(_pool.size() + 1);
        _free.push_back(core.get());
        _pool.push_back(std::move(core));
    }
    // Retiring never has to grow these lists.
    _free.reserve(_pool.size());
    _tweens.reserve(_pool.size());
    _delayed.reserve(_pool.size());
}

TweenCore& TweenManager::Acquire(TweenKind kind) {
    // Grows from 8 to 16 to 32 records and so on, which makes allocations rare once the pool is
    // warm.
    if (_free.empty()) Reserve(std::max(8, static_cast<int>(_pool.size()) * 2));
    TweenCore& core = *_free.back();
    _free.pop_back();
    core.InUse = true;
    core.Kind = kind;
    if (kind == TweenKind::DelayedCall)
        _delayed.push_back(&core);
    else
        _tweens.push_back(&core);
    return core;
}

Tween TweenManager::HandleOf(const TweenCore& core) const {
    return Tween(GetObjectId(), core.Index, core.Generation);
}

TweenCore* TweenManager::Resolve(uint32_t index, uint32_t generation) const {
    if (index >= _pool.size()) return nullptr;
    TweenCore* core = _pool[index].get();
    // A handle made with generation 1 stops resolving as soon as Retire raises the record to 2,
    // even after the slot has been given to another tween.
    return core->InUse && !core->Killed && core->Generation == generation ? core : nullptr;
}

void TweenManager::Retire(TweenCore& core) {
    // Makes retiring repeatable: a second call must not raise the generation again.
    if (core.Killed) return;
    core.Killed = true;
    // Zero is skipped on wrap-around because a default-constructed handle carries generation 0 and
    // must never match a record.
    core.Generation = core.Generation + 1 == 0 ? 1 : core.Generation + 1;
    // Nested tweens end with their sequence, so their handles go stale as well.
    for (Detail::SequenceItem& item : core.Items) {
        if (item.Child) Retire(*item.Child);
    }
    _needsCollect = true;
}

void TweenManager::Recycle(TweenCore& core) {
    // Nested tweens are no longer on the lists, so their sequence has to give them back. This must
    // happen before Reset, which empties Items.
    for (Detail::SequenceItem& item : core.Items) {
        if (item.Child) Recycle(*item.Child);
    }
    core.Reset();
    _free.push_back(&core);
}

void TweenManager::Collect() {
    // While _busy is above zero, some caller is walking a list by index or holding a reference to
    // a record; removing or reusing records now would pull them away.
    if (_busy > 0 || !_needsCollect) return;
    _needsCollect = false;
    auto sweep = [this](std::vector<TweenCore*>& list) {
        // remove_if tests each element exactly once, so recycling inside the predicate is fine. It
        // also keeps the order, so the remaining tweens go on stepping in the order they were
        // made.
        auto keep = std::remove_if(list.begin(), list.end(), [this](TweenCore* core) {
            // The record only leaves the list here; returning it to the pool is left to its
            // sequence, in Recycle.
            if (core->Nested) return true; // now driven by its sequence
            if (!core->Killed) return false;
            Recycle(*core);
            return true;
        });
        list.erase(keep, list.end());
    };
    sweep(_tweens);
    sweep(_delayed);
}

// --- making tweens ---

Tween TweenManager::MakeTransformTween(TweenKind kind, Transform& target, glm::vec3 to, float duration) {
    TweenCore& core = Acquire(kind);
    core.HasTarget = true;
    core.TargetId = target.GetObjectId();
    core.TargetTransform = &target;
    core.To = to;
    // A negative duration becomes 0, and the tween then shows its end on the first step.
    core.Duration = std::max(0.0f, duration);
    return HandleOf(core);
}

Tween TweenManager::Move(Transform& target, glm::vec3 to, float duration) {
    return MakeTransformTween(TweenKind::Position, target, to, duration);
}

Tween TweenManager::LocalMove(Transform& target, glm::vec3 to, float duration) {
    return MakeTransformTween(TweenKind::LocalPosition, target, to, duration);
}

Tween TweenManager::Scale(Transform& target, glm::vec3 to, float duration) {
    return MakeTransformTween(TweenKind::Scale, target, to, duration);
}

Tween TweenManager::MakeRotation(TweenKind kind, Transform& target, glm::vec3 euler, const glm::quat* quat,
                                 float duration, RotateMode mode) {
    // Nothing plays until the next update, so the rest of the record can be filled in after it was
    // put on the list.
    Tween handle = MakeTransformTween(kind, target, euler, duration);
    TweenCore& core = *handle.Core();
    core.Rotate = mode;
    if (quat) {
        core.ToIsQuaternion = true;
        core.ToRotation = glm::normalize(*quat);
    }
    return handle;
}

Tween TweenManager::Rotate(Transform& target, glm::vec3 to, float duration, RotateMode mode) {
    return MakeRotation(TweenKind::Rotation, target, to, nullptr, duration, mode);
}

Tween TweenManager::Rotate(Transform& target, glm::quat to, float duration) {
    // Quaternions cannot hold extra full turns, so this overload has no mode and takes the
    // shortest way.
    return MakeRotation(TweenKind::Rotation, target, glm::vec3(0.0f), &to, duration, RotateMode::Fast);
}

Tween TweenManager::LocalRotate(Transform& target, glm::vec3 to, float duration, RotateMode mode) {
    return MakeRotation(TweenKind::LocalRotation, target, to, nullptr, duration, mode);
}

Tween TweenManager::LocalRotate(Transform& target, glm::quat to, float duration) {
    return MakeRotation(TweenKind::LocalRotation, target, glm::vec3(0.0f), &to, duration, RotateMode::Fast);
}

Tween TweenManager::MakeFade(ObjectId id, IAlphaTarget& target, float to, float duration) {
    TweenCore& core = Acquire(TweenKind::Alpha);
    core.HasTarget = true;
    // Whether the target still exists is judged by this id alone, so it must belong to an object
    // that lives no longer than the IAlphaTarget behind the pointer.
    core.TargetId = id;
    core.Alpha = &target;
    core.To = glm::vec3(to, 0.0f, 0.0f);
    core.Duration = std::max(0.0f, duration);
    return HandleOf(core);
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
    TweenCore& core = Acquire(TweenKind::Float);
    // No target is set, so unless SetTarget ties the tween to an object, it runs to its end.
    // Whatever the two functions capture must live that long. The getter is read once, at the
    // start.
    core.GetFloat = std::move(getter);
    core.SetFloat = std::move(setter);
    core.To = glm::vec3(to, 0.0f, 0.0f);
    core.Duration = std::max(0.0f, duration);
    return HandleOf(core);
}

Tween TweenManager::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
                       float duration) {
    TweenCore& core = Acquire(TweenKind::Vector3);
    core.GetVector = std::move(getter);
    core.SetVector = std::move(setter);
    core.To = to;
    core.Duration = std::max(0.0f, duration);
    return HandleOf(core);
}

Tween TweenManager::MakePunch(TweenKind kind, Transform& target, glm::vec3 punch, float duration, int vibrato,
                              float elasticity) {
    Tween handle = MakeTransformTween(kind, target, glm::vec3(0.0f), duration);
    TweenCore& core = *handle.Core();
    // PunchOffset shapes the motion itself; another curve would squeeze the swings unevenly in
    // time.
    core.Curve = Ease::Linear;
    core.Strength = punch;
    core.Vibrato = std::max(1, vibrato);
    // 0 removes the swings against the punch direction, 1 keeps them at full strength.
    core.Elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return handle;
}

Tween TweenManager::PunchPosition(Transform& target, glm::vec3 punch, float duration, int vibrato,
                                  float elasticity) {
    return MakePunch(TweenKind::PunchPosition, target, punch, duration, vibrato, elasticity);
}

Tween TweenManager::PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato,
                               float elasticity) {
    return MakePunch(TweenKind::PunchScale, target, punch, duration, vibrato, elasticity);
}

Tween TweenManager::MakeShake(TweenKind kind, Transform& target, float duration, glm::vec3 strength,
                              int vibrato, float randomness, bool fadeOut) {
    Tween handle = MakeTransformTween(kind, target, glm::vec3(0.0f), duration);
    TweenCore& core = *handle.Core();
    core.Curve = Ease::Linear;
    core.Strength = strength;
    // Counts waypoints per second here, whereas a punch spreads its swings over the whole
    // duration.
    core.Vibrato = std::max(1, vibrato);
    core.Randomness = randomness;
    core.FadeOut = fadeOut;
    return handle;
}

Tween TweenManager::ShakePosition(Transform& target, float duration, glm::vec3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return MakeShake(TweenKind::ShakePosition, target, duration, strength, vibrato, randomness, fadeOut);
}

Tween TweenManager::ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato,
                               float randomness, bool fadeOut) {
    return MakeShake(TweenKind::ShakeScale, target, duration, strength, vibrato, randomness, fadeOut);
}

Sequence TweenManager::CreateSequence() {
    TweenCore& core = Acquire(TweenKind::Sequence);
    // With the default curve the timeline would run unevenly and the nested tweens would play at
    // the wrong times.
    core.Curve = Ease::Linear;
    return Sequence(GetObjectId(), core.Index, core.Generation);
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, bool unscaledTime) {
    TweenCore& core = Acquire(TweenKind::DelayedCall);
    // Duration stays 0, so the first Advance after the delay makes the call and completes the
    // record.
    core.Delay = std::max(0.0f, delay);
    core.Callback = std::move(callback);
    core.Unscaled = unscaledTime;
    return HandleOf(core);
}

// --- playing ---

void TweenManager::Step(TweenCore& core, double delta) {
    if (core.Killed || core.Nested || core.Paused) return;
    // TargetTransform may dangle once the target is gone, so the record is dropped before anything
    // reads it.
    if (!core.TargetAlive()) {
        End(core, false, true);
        return;
    }
    core.Elapsed += delta;
    if (!core.Started && core.Elapsed < core.Delay - Detail::kTimeEpsilon) return;
    // Time beyond the delay is not lost: with a delay of 0.5 and 0.6 seconds elapsed, the tween
    // starts at position 0.1.
    Detail::Advance(core, core.Elapsed - core.Delay);
    // A callback may have killed the record during Advance, in which case it has already been
    // ended. Completion is done by now, so End only retires it and runs OnKill.
    if (!core.Killed && core.Completed) End(core, false, false);
}

void TweenManager::StepList(std::vector<TweenCore*>& list, double deltaTime, double unscaledDeltaTime) {
    ++_busy;
    // Computed once, so a callback that changes the time scale affects the next update and not the
    // rest of this one.
    const double scaled = deltaTime * _timeScale;
    // Records made meanwhile are appended and wait for the next update.
    const std::size_t count = list.size();
    // Walks by index because a callback that makes a tween may reallocate the list, which would
    // break iterators.
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& core = *list[i];
        Step(core, core.Unscaled ? unscaledDeltaTime : scaled);
    }
    --_busy;
    Collect();
}

void TweenManager::UpdateTweens(double deltaTime, double unscaledDeltaTime) {
    StepList(_tweens, deltaTime, unscaledDeltaTime);
}

void TweenManager::UpdateDelayedCalls(double deltaTime, double unscaledDeltaTime) {
    StepList(_delayed, deltaTime, unscaledDeltaTime);
}

void TweenManager::Update(double deltaTime, double unscaledDeltaTime) {
    // Tweens move first, so a delayed call due in the same update sees their new values.
    UpdateTweens(deltaTime, unscaledDeltaTime);
    UpdateDelayedCalls(deltaTime, unscaledDeltaTime);
}

void TweenManager::End(TweenCore& core, bool complete, bool silent) {
    if (core.Killed) return;
    RAMPART_ASSERT(!core.Nested, "Tween: a tween inside a sequence cannot be killed or completed on its own");
    // Keeps the record from being recycled while its own callbacks run, even when this is called
    // outside an update.
    ++_busy;
    if (!core.TargetAlive()) silent = true; // never touch a destroyed target nor run its callbacks
    if (complete && !silent) Detail::Finish(core);
    // A callback run by Finish may have killed this tween; that inner call has then already
    // retired it and run OnKill.
    if (!core.Killed) {
        Retire(core);
        if (!silent && core.OnKill) {
            // The record is retired first, so its handle reads inactive inside OnKill and killing
            // it again there does nothing. Moving the functor out leaves the record free of it
            // while it runs.
            const std::function<void()> onKill = std::move(core.OnKill);
            core.OnKill = nullptr;
            onKill();
        }
    }
    --_busy;
    Collect();
}

int TweenManager::KillMatching(ObjectId a, ObjectId b, bool complete) {
    ++_busy;
    int count = 0;
    for (std::vector<TweenCore*>* list : {&_tweens, &_delayed}) {
        // The size is taken once, so tweens made by the callbacks of killed ones survive, even in
        // KillAll. Holding _busy keeps the Collect inside End from shifting the list meanwhile.
        const std::size_t size = list->size();
        for (std::size_t i = 0; i < size; ++i) {
            TweenCore& core = *(*list)[i];
            // Nested tweens are skipped because End asserts on them. They go only with their
            // sequence, which has to match by its own target.
            if (core.Killed || core.Nested) continue;
            // A null a matches every record, with or without a target; that is how KillAll works.
            const bool match = a.IsNull() || (core.HasTarget && (core.TargetId == a || core.TargetId == b));
            if (!match) continue;
            End(core, complete, false);
            ++count;
        }
    }
    --_busy;
    Collect();
    return count;
}

int TweenManager::Kill(const Object& target, bool complete) {
    return KillMatching(target.GetObjectId(), target.GetObjectId(), complete);
}

int TweenManager::Kill(const SceneObject& target, bool complete) {
    // Transform tweens carry the id of the transform, while SetTarget may have stored that of the
    // scene object, so both are matched.
    return KillMatching(target.GetObjectId(), target.GetTransform().GetObjectId(), complete);
}

int TweenManager::KillAll(bool complete) {
    return KillMatching(ObjectId{}, ObjectId{}, complete);
}

bool TweenManager::IsTweening(const Object& target) const {
    const ObjectId id = target.GetObjectId();
    auto matches = [id](const TweenCore* core) {
        // Killed records stay on the list until the next Collect, so they are filtered out. Tweens
        // inside a sequence do not count here, even when they move this target.
        return !core->Killed && !core->Nested && core->HasTarget && core->TargetId == id;
    };
    return std::any_of(_tweens.begin(), _tweens.end(), matches) ||
           std::any_of(_delayed.begin(), _delayed.end(), matches);
}

void TweenManager::SetTimeScale(float scale) {
    // A negative scale would run time backwards, which top-level tweens do not support. 0 freezes
    // scaled tweens and delayed calls while unscaled ones go on.
    _timeScale = std::max(0.0f, scale);
}

int TweenManager::GetTweenCount() const {
    // A sequence counts as one, however many tweens it holds.
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [](const TweenCore* c) { return !c->Killed && !c->Nested; }));
}

int TweenManager::GetDelayedCallCount() const {
    return static_cast<int>(
        std::count_if(_delayed.begin(), _delayed.end(), [](const TweenCore* c) { return !c->Killed; }));
}

} // namespace Engine
