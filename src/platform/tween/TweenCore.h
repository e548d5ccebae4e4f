#pragma once
// Internal to the tween module: the pooled record behind every tween handle and the functions that
// play it. Only TweenManager, the handles and tests of the module's internals include this.
// A record is reused after its tween ends; its vectors keep their capacity, so a warm pool plays and
// restarts tweens without heap allocation.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Engine {

class Transform;
class IAlphaTarget;

namespace Detail {

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Scale,
    Alpha,
    Float,
    Vector3,
    PunchPosition,
    PunchScale,
    ShakePosition,
    ShakeScale,
    Sequence,
    DelayedCall,
};

struct TweenCore;

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    TweenCore* Child = nullptr;
    double Start = 0.0;
    std::function<void()> Callback;
};

// Times closer than this count as equal (frame times are sums of float-ish deltas).
inline constexpr double kTimeEpsilon = 1e-6;

struct TweenCore {
    // --- identity and state ---
    uint32_t Index = 0;
    uint32_t Generation = 1;    // bumped when the tween ends, so old handles go stale
    uint32_t CallbackEpoch = 0; // bumped whenever a callback slot is set
    bool InUse = false;
    bool Killed = false;
    bool Nested = false;    // driven by a sequence
    bool Started = false;   // start values captured
    bool Completed = false; // reached its end
    bool Paused = false;
    bool Unscaled = false;
    bool Relative = false;
    bool HasTarget = false;
    bool IncludeStart = true; // sequences: callbacks at the current time may still run
    TweenKind Kind = TweenKind::Float;
    TweenCore* Parent = nullptr;

    // --- target ---
    ObjectId TargetId;
    Transform* TargetTransform = nullptr; // valid while TargetId is alive
    IAlphaTarget* Alpha = nullptr;        // valid while TargetId is alive
    std::function<float()> GetFloat;
    std::function<void(float)> SetFloat;
    std::function<glm::vec3()> GetVector;
    std::function<void(glm::vec3)> SetVector;

    // --- timing ---
    double Duration = 0.0; // one loop
    double Delay = 0.0;
    double Elapsed = 0.0;  // top level: seconds advanced, delay included
    double Position = 0.0; // playhead over all loops, delay excluded
    int Loops = 1;         // -1: endless
    LoopType Looping = LoopType::Restart;
    Ease Curve = kDefaultEase;
    float Overshoot = kDefaultOvershoot;
    float Amplitude = 1.0f;
    float Period = 0.0f;
    RotateMode Rotate = RotateMode::Fast;

    // --- values ---
    glm::vec3 From{0.0f}; // start value (Euler degrees for FastBeyond360)
    glm::vec3 To{0.0f};   // end value, offset when relative; Euler degrees for rotations
    glm::quat FromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat ToRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool ToIsQuaternion = false; // rotation end given as a quaternion

    // --- punch and shake ---
    glm::vec3 Strength{0.0f};
    int Vibrato = 10;
    float Elasticity = 1.0f;  // punch
    float Randomness = 90.0f; // shake, degrees
    bool FadeOut = true;
    std::vector<glm::vec3> Points; // shake waypoints

    // --- sequences ---
    std::vector<SequenceItem> Items;
    double LastItemStart = 0.0;
    double LocalTime = 0.0; // timeline position last rendered

    // --- callbacks ---
    std::function<void()> Callback; // delayed calls
    std::function<void()> OnComplete;
    std::function<void()> OnStepComplete;
    std::function<void()> OnUpdate;
    std::function<void()> OnKill;

    // Seconds of all loops (infinity when endless).
    double FullDuration() const;
    // Seconds a nested tween takes in its sequence: delay plus all loops.
    double Span() const { return Delay + FullDuration(); }
    // True when the tween has no target or its target still exists.
    bool TargetAlive() const;
    // Back to the state of a fresh record (keeps vector capacity and identity).
    void Reset();
};

// Moves the playhead to `position` (clamped to the tween's length), starting the tween first if
// needed; runs loop and completion callbacks when moving forward. Stops early if a callback kills it.
void Advance(TweenCore& core, double position);
// Jumps to the end: all loops for a finite tween, the current loop for an endless one.
void Finish(TweenCore& core);
// Loops the tween has finished.
int CompletedLoops(const TweenCore& core);
// True for tweens tied to their target by construction (transforms, fades).
bool HasIntrinsicTarget(const TweenCore& core);

} // namespace Detail
} // namespace Engine
