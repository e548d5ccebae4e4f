#pragma once
// Makes and plays tweens: moves, rotations, scales, fades, value tweens, punches, shakes, sequences
// and delayed calls. Attached to a Loop it advances tweens in the Tweens phase and delayed calls in
// the DelayedCalls phase with the frame's delta; without a loop, Update(dt) drives it (tests).
// Timing: a tween made before a frame's Tweens phase takes its first step in that phase with the full
// frame delta, so a 1 s tween made before frame 1 ends in frame 60 at 60 frames per second. Tweens made
// by callbacks while tweens are stepping take their first step in the next update.
// Records are pooled: after warming up, steps (and new tweens without callbacks) allocate nothing.
// Time: the engine never scales time, but tweens keep the scaled / unscaled distinction through this
// manager's own time scale, which unscaled tweens ignore.
// Limitations: main thread only; a manager attached to a loop must be destroyed before that loop;
// punch and shake draw from the shared Engine::Random when they start.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Object.h"
#include "platform/tween/AlphaTarget.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace Engine {

class Loop;
class SceneObject;
class Transform;

class TweenManager : public Object {
public:
    // A manager driven by Update calls.
    TweenManager();
    // A manager that hooks itself into the loop's Tweens and DelayedCalls phases.
    explicit TweenManager(Loop& loop);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager made last that still exists, or nullptr (for code that cannot be handed one).
    static TweenManager* Current();

    // --- transforms (the target is the Transform) ---
    // Moves the world position to `to`.
    Tween Move(Transform& target, glm::vec3 to, float duration);
    // Moves the local position to `to`.
    Tween LocalMove(Transform& target, glm::vec3 to, float duration);
    // Turns the world rotation to Euler angles `to` (degrees).
    Tween Rotate(Transform& target, glm::vec3 to, float duration, RotateMode mode = RotateMode::Fast);
    // Turns the world rotation to `to`, the shortest way (SetRelative does not apply to quaternion ends).
    Tween Rotate(Transform& target, glm::quat to, float duration);
    // Turns the local rotation to Euler angles `to` (degrees); LocalAxisAdd adds them instead.
    Tween LocalRotate(Transform& target, glm::vec3 to, float duration, RotateMode mode = RotateMode::Fast);
    // Turns the local rotation to `to`, the shortest way (SetRelative does not apply).
    Tween LocalRotate(Transform& target, glm::quat to, float duration);
    // Scales the local scale to `to`.
    Tween Scale(Transform& target, glm::vec3 to, float duration);
    Tween Scale(Transform& target, float to, float duration) {
        return Scale(target, glm::vec3(to), duration);
    }

    // --- fades ---
    // Fades the target's alpha to `to`; T must be an Engine::Object implementing IAlphaTarget.
    template <class T> Tween Fade(T& target, float to, float duration) {
        static_assert(std::is_base_of_v<Object, T> && std::is_base_of_v<IAlphaTarget, T>,
                      "Fade: the target must be an Engine::Object and an IAlphaTarget");
        return MakeFade(static_cast<const Object&>(target).GetObjectId(), static_cast<IAlphaTarget&>(target),
                        to, duration);
    }

    // --- values (no target unless SetTarget is called) ---
    // Tweens a float read with `getter` and written with `setter` to `to`.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    // Tweens a vector read with `getter` and written with `setter` to `to`.
    Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
             float duration);

    // --- punch and shake (Linear ease; the value returns to its start at the end) ---
    // Pushes the local position by `punch` and springs back: `vibrato` half swings, each swing back past
    // the start scaled by `elasticity` (0: never past, 1: as far as forward); swings shrink to zero.
    Tween PunchPosition(Transform& target, glm::vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    // The same for the local scale.
    Tween PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    // Shakes the local position: `vibrato` random moves per second of up to `strength` on each axis,
    // each turning from the reverse of the last by at most `randomness` degrees; with `fadeOut` the
    // moves shrink to zero. Axes with zero strength stay still.
    Tween ShakePosition(Transform& target, float duration, glm::vec3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    // The same for the local scale.
    Tween ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);

    // --- sequences and delayed calls ---
    // An empty sequence (see Sequence.h).
    Sequence CreateSequence();
    // Runs `callback` after `delay` seconds, in the DelayedCalls phase. Kill(true) runs it at once.
    Tween DelayedCall(float delay, std::function<void()> callback, bool unscaledTime = false);

    // --- control ---
    // Kills the tweens and delayed calls whose target is `target` (for a SceneObject: or its transform);
    // returns how many.
    int Kill(const Object& target, bool complete = false);
    int Kill(const SceneObject& target, bool complete = false);
    // True when a live tween or delayed call has `target` as its target.
    bool IsTweening(const Object& target) const;
    // Kills every tween and delayed call (completing them first with `complete`); returns how many.
    // Tweens made by their callbacks meanwhile are left alone.
    int KillAll(bool complete = false);
    // Completes and kills everything, running the callbacks.
    int CompleteAll() { return KillAll(true); }

    // Multiplies the time of scaled tweens and delayed calls (default 1).
    void SetTimeScale(float scale);
    float GetTimeScale() const { return _timeScale; }

    // --- driving ---
    // Steps tweens, then delayed calls (manual driving).
    void Update(float deltaTime) { Update(deltaTime, deltaTime); }
    void Update(double deltaTime, double unscaledDeltaTime);
    // The two halves of Update, as the loop runs them.
    void UpdateTweens(double deltaTime, double unscaledDeltaTime);
    void UpdateDelayedCalls(double deltaTime, double unscaledDeltaTime);

    // Live top-level tweens and sequences (nested ones not counted), and pending delayed calls.
    int GetTweenCount() const;
    int GetDelayedCallCount() const;
    // Records in the pool, used or free (tests use it to check reuse).
    int GetPoolSize() const { return static_cast<int>(_pool.size()); }
    // Grows the pool to at least `count` records ahead of time.
    void Reserve(int count);

private:
    friend class Tween;
    friend class Sequence;

    Detail::TweenCore& Acquire(Detail::TweenKind kind);
    Tween MakeTransformTween(Detail::TweenKind kind, Transform& target, glm::vec3 to, float duration);
    Tween MakeRotation(Detail::TweenKind kind, Transform& target, glm::vec3 euler, const glm::quat* quat,
                       float duration, RotateMode mode);
    Tween MakeFade(ObjectId id, IAlphaTarget& target, float to, float duration);
    Tween MakePunch(Detail::TweenKind kind, Transform& target, glm::vec3 punch, float duration, int vibrato,
                    float elasticity);
    Tween MakeShake(Detail::TweenKind kind, Transform& target, float duration, glm::vec3 strength,
                    int vibrato, float randomness, bool fadeOut);
    Tween HandleOf(const Detail::TweenCore& core) const;
    Detail::TweenCore* Resolve(uint32_t index, uint32_t generation) const;

    // Plays one top-level record for `delta` seconds.
    void Step(Detail::TweenCore& core, double delta);
    void StepList(std::vector<Detail::TweenCore*>& list, double deltaTime, double unscaledDeltaTime);
    // Ends a top-level record: optionally completes it, runs OnKill unless silent, and retires it.
    void End(Detail::TweenCore& core, bool complete, bool silent);
    // Marks a record (and its nested records) as gone.
    void Retire(Detail::TweenCore& core);
    // Returns retired records to the pool once no callback is running.
    void Collect();
    void Recycle(Detail::TweenCore& core);
    int KillMatching(ObjectId a, ObjectId b, bool complete);

    Loop* _loop = nullptr;
    int _tweenHook = 0;
    int _delayedHook = 0;
    float _timeScale = 1.0f;
    int _busy = 0; // > 0 while callbacks may run; collection waits for 0
    bool _needsCollect = false;
    std::vector<std::unique_ptr<Detail::TweenCore>> _pool;
    std::vector<Detail::TweenCore*> _free;
    std::vector<Detail::TweenCore*> _tweens;  // top level, in creation order
    std::vector<Detail::TweenCore*> _delayed; // delayed calls, in creation order
    ObjectId _previousCurrent;
};

} // namespace Engine
