#pragma once
// A handle to a running tween (or sequence, or delayed call) made by a TweenManager. Handles are small
// values; a handle whose tween finished, was killed or whose manager is gone reads as inactive, and
// every operation on it is then a no-op. Options are read when the tween starts (its first step after
// the delay), so set them right after creating it.
// Semantics in short:
// - Loops: Restart plays start -> end each loop; Yoyo alternates direction (the ease runs backwards);
//   Incremental shifts start and end by (end - start) each loop. -1 loops = endless.
// - Relative: the end value is an offset from the value at start (rotations: Euler angles added).
// - Kill(false) stops where it is (OnKill runs); Kill(true) / Complete() jumps to the final value,
//   runs OnComplete, then OnKill. An endless tween completes at the end of its current loop.
// - A tween whose target was destroyed is dropped silently: no callback runs and nothing is touched.
// Limitations: main thread only; a tween inside a sequence is driven by the sequence and cannot be
// killed, completed or paused on its own (programmer errors).
#include <cstdint>
#include <functional>

#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

namespace Engine {

class TweenManager;
namespace Detail {
struct TweenCore;
enum class TweenKind : uint8_t;
} // namespace Detail

enum class LoopType { Restart, Yoyo, Incremental };

// How a rotation tween gets from its start to its end.
enum class RotateMode {
    Fast,          // the shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360, // Euler angles interpolated as numbers, so 720 on y spins twice
    LocalAxisAdd,  // adds the Euler angles around the target's own axes (always relative, may exceed 360)
};

class Tween {
public:
    Tween() = default;

    // True while the tween exists: running, paused, waiting for its delay or inside a sequence.
    bool IsActive() const;
    // True while active and not paused.
    bool IsPlaying() const;

    // The curve (default OutQuad; Linear for punch, shake and sequences).
    Tween& SetEase(Ease ease);
    // A back curve with its own overshoot.
    Tween& SetEase(Ease ease, float overshoot);
    // An elastic curve with its own amplitude (at least 1) and period.
    Tween& SetEase(Ease ease, float amplitude, float period);
    // Plays `loops` times (-1: endless) in the given way.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Waits this many seconds before starting (and capturing its start value).
    Tween& SetDelay(float seconds);
    // Treats the end value as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Advances by unscaled time (immune to TweenManager::SetTimeScale).
    Tween& SetUnscaledTime(bool unscaled = true);
    // Ties the tween to an object: it is dropped when the object is destroyed and killed by
    // TweenManager::Kill(object). Transform, fade and punch/shake tweens are tied to their target already.
    Tween& SetTarget(const Object& target);

    // Runs when the last loop ends (or on Complete).
    Tween& OnComplete(std::function<void()> callback);
    // Runs each time a loop ends, the last one included.
    Tween& OnStepComplete(std::function<void()> callback);
    // Runs after every step that changed the value.
    Tween& OnUpdate(std::function<void()> callback);
    // Runs when the tween is killed or completes (not when it is dropped for a destroyed target).
    Tween& OnKill(std::function<void()> callback);

    // Stops advancing / goes on advancing.
    void Pause();
    void Play();
    // Removes the tween; with `complete` it first jumps to its end (see the header comment).
    void Kill(bool complete = false);
    // Same as Kill(true).
    void Complete() { Kill(true); }

    // Seconds of one loop, or of all loops (infinity when endless); 0 for an inactive handle.
    float GetDuration(bool includeLoops = true) const;
    // Seconds played since the tween started (the delay excluded).
    float GetElapsed() const;
    // Loops finished so far.
    int GetCompletedLoops() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a._manager == b._manager && a._index == b._index && a._generation == b._generation;
    }

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(ObjectId manager, uint32_t index, uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}
    // The tween behind the handle, or nullptr.
    Detail::TweenCore* Core() const;
    TweenManager* Manager() const;

private:
    ObjectId _manager;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

} // namespace Engine
