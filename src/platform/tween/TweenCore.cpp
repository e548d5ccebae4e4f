/*
 * Plays one tween record: it turns a playhead position into a value on the target and runs the
 * callbacks passed on the way. Advance is the entry point; its first call lets Startup capture the
 * start values, then it splits the move at loop ends and hands each piece to Render, which eases
 * the time and writes the result. For a sequence, Render walks the timeline and calls Advance on
 * the nested tweens, so nesting is plain recursion. User code may kill the record while it plays,
 * so Killed is tested again after such calls before anything else is touched.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/Random.h"
#include "platform/scene/Rotation.h"
#include "platform/scene/Transform.h"
#include "platform/tween/AlphaTarget.h"

namespace Engine::Detail {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Runs a record's callback slot. The functor is moved out while it runs (a move never allocates), so
// the callback may safely replace or clear its own slot; it is put back only if it was left alone.
void Call(TweenCore& core, std::function<void()> TweenCore::*slot) {
    if (!(core.*slot)) return;
    // An empty slot after the call may mean "left alone" or "cleared on purpose"; the epoch tells
    // them apart. Reset raises it too, so a functor is not put back into a record that was reset
    // meanwhile.
    const uint32_t epoch = core.CallbackEpoch;
    std::function<void()> callback = std::move(core.*slot);
    core.*slot = nullptr;
    callback();
    if (core.CallbackEpoch == epoch && !(core.*slot)) core.*slot = std::move(callback);
}

// HasIntrinsicTarget builds on this list, so a new kind that does not play on a Transform has to
// be excluded here as well.
bool IsTransformKind(TweenKind kind) {
    return kind != TweenKind::Alpha && kind != TweenKind::Float && kind != TweenKind::Vector3 &&
           kind != TweenKind::Sequence && kind != TweenKind::DelayedCall;
}

// The rotation `q` applied `times` times.
glm::quat Power(glm::quat q, double times) {
    // q and -q are the same rotation; a non-negative w picks the turn of at most 180 degrees. With
    // w = -0.5 the angle would read as 240 degrees; flipped, it is 120 the other way.
    if (q.w < 0.0f) q = -q;
    // Rounding can push w slightly above 1, where acos returns NaN.
    const float w = std::clamp(q.w, -1.0f, 1.0f);
    const float half = std::acos(w);
    const float s = std::sin(half);
    // With almost no turn the axis has no direction and the division below would blow up; any
    // power of it is the identity.
    if (s < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 axis = glm::vec3(q.x, q.y, q.z) / s;
    return glm::angleAxis(static_cast<float>(2.0 * half * times), axis);
}

// Startup calls this only for transform kinds that are not rotations, so the default branch stands
// for the three scale kinds.
glm::vec3 ReadVector(const TweenCore& core) {
    Transform& t = *core.TargetTransform;
    switch (core.Kind) {
    case TweenKind::Position:
        return t.GetPosition();
    case TweenKind::LocalPosition:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
        return t.GetLocalPosition();
    default:
        return t.GetLocalScale();
    }
}

void WriteVector(const TweenCore& core, glm::vec3 value) {
    switch (core.Kind) {
    case TweenKind::Position:
        core.TargetTransform->SetPosition(value);
        break;
    case TweenKind::LocalPosition:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
        core.TargetTransform->SetLocalPosition(value);
        break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale:
        core.TargetTransform->SetLocalScale(value);
        break;
    // Single numbers travel in x; y and z are ignored for Alpha and Float.
    case TweenKind::Alpha:
        core.Alpha->SetAlpha(value.x);
        break;
    case TweenKind::Float:
        if (core.SetFloat) core.SetFloat(value.x);
        break;
    case TweenKind::Vector3:
        if (core.SetVector) core.SetVector(value);
        break;
    default:
        break;
    }
}

// A direction with unit length whose components are zero where `mask` is.
glm::vec3 RandomDirection(glm::vec3 mask) {
    // Points outside the unit sphere are thrown away, since keeping the corners of the cube would
    // favour diagonal directions. Very short ones go too, because dividing by their length is
    // unstable.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const glm::vec3 v =
            glm::vec3(Random::Cosmetic().Range(-1.0f, 1.0f), Random::Cosmetic().Range(-1.0f, 1.0f),
                      Random::Cosmetic().Range(-1.0f, 1.0f)) *
            mask;
        const float length = glm::length(v);
        if (length > 1e-3f && length <= 1.0f) return v / length;
    }
    // Reached when no attempt fitted. An all-zero mask always ends here and yields a zero vector,
    // so a shake without strength stays still.
    const float length = glm::length(mask);
    return length > 0.0f ? mask / length : glm::vec3(0.0f);
}

// `reversed` turned by a random angle of at most `randomness` degrees, kept inside the mask.
glm::vec3 TurnRandomly(glm::vec3 reversed, float randomness, glm::vec3 mask) {
    const float angle = Random::Cosmetic().Range(-randomness, randomness);
    glm::vec3 axis;
    // The mask (1, 1, 0) gives the axis (0, 0, 1), a turn within the xy plane. With a single free
    // axis the result is masked and normalized below, so it can only point along or against that
    // axis.
    if (mask.x == 0.0f || mask.y == 0.0f || mask.z == 0.0f) {
        // Planar (or single-axis) shakes turn inside their plane.
        axis = glm::vec3(1.0f) - mask;
    } else {
        // The cross product is perpendicular to the direction, so the turn changes it by the whole
        // angle. If the random vector happens to be parallel, the axis is near zero and the
        // direction is kept.
        axis = glm::cross(reversed, RandomDirection(glm::vec3(1.0f)));
    }
    if (glm::length(axis) < 1e-4f) return reversed;
    const glm::vec3 turned = (AngleAxis(angle, axis) * reversed) * mask;
    const float length = glm::length(turned);
    return length > 1e-4f ? turned / length : reversed;
}

void GenerateShakePoints(TweenCore& core) {
    // For shakes Vibrato counts waypoints per second: 10 over 0.5 seconds gives 5. The minimum of
    // 2 also keeps the fade's division by count - 1 away from zero.
    const int count = std::max(2, static_cast<int>(std::lround(core.Vibrato * core.Duration)));
    core.Points.resize(static_cast<std::size_t>(count));
    const glm::vec3 mask(core.Strength.x != 0.0f ? 1.0f : 0.0f, core.Strength.y != 0.0f ? 1.0f : 0.0f,
                         core.Strength.z != 0.0f ? 1.0f : 0.0f);
    const float randomness = std::clamp(core.Randomness, 0.0f, 180.0f);
    glm::vec3 direction = RandomDirection(mask);
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) direction = TurnRandomly(-direction, randomness, mask);
        // With 5 waypoints the fading amplitudes are 1, 0.75, 0.5 and 0.25, and the last point is
        // zero.
        const float amplitude =
            core.FadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        core.Points[static_cast<std::size_t>(i)] = core.Strength * direction * amplitude;
    }
    // The last waypoint is the rest position, so each loop ends exactly on From, faded or not.
    core.Points.back() = glm::vec3(0.0f);
}

glm::vec3 ShakeOffset(const TweenCore& core, float t) {
    const int count = static_cast<int>(core.Points.size());
    if (count == 0) return glm::vec3(0.0f);
    // Waypoint i is reached at t = (i + 1) / count. With 5 points, t = 0.5 scales to 2.5, halfway
    // from Points[1] to Points[2]; t = 1 scales to 5, which the min below keeps in segment 4, at
    // its end.
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(count);
    const int segment = std::min(static_cast<int>(scaled), count - 1);
    const float within = scaled - static_cast<float>(segment);
    const glm::vec3 from =
        segment == 0 ? glm::vec3(0.0f) : core.Points[static_cast<std::size_t>(segment - 1)];
    return glm::mix(from, core.Points[static_cast<std::size_t>(segment)], within);
}

glm::vec3 PunchOffset(const TweenCore& core, float t) {
    const float swings = static_cast<float>(std::max(1, core.Vibrato));
    // Each swing is half a sine wave, so Vibrato 10 gives five swings out and five back.
    // Elasticity shrinks only the ones going back, and the factor 1 - t brings the offset to zero
    // at the end.
    float wave = std::sin(kPi * swings * t);
    if (wave < 0.0f) wave *= core.Elasticity;
    return core.Strength * (wave * (1.0f - t));
}

void Startup(TweenCore& core) {
    if (core.Kind == TweenKind::Sequence) {
        // Options set on nested tweens after they were added can lengthen the timeline.
        for (const SequenceItem& item : core.Items) {
            const double end = item.Child ? item.Start + item.Child->Span() : item.Start;
            core.Duration = std::max(core.Duration, end);
        }
        return;
    }
    // TargetTransform and Alpha may be read only while the target exists, so this test has to come
    // before the switch.
    if (core.Kind == TweenKind::DelayedCall || !core.TargetAlive()) return;
    switch (core.Kind) {
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
        const glm::quat current = core.Kind == TweenKind::Rotation ? core.TargetTransform->GetRotation()
                                                                   : core.TargetTransform->GetLocalRotation();
        core.FromRotation = current;
        // LocalAxisAdd needs no branch: Render applies To on top of FromRotation, so it is
        // relative by nature.
        if (core.Rotate == RotateMode::Fast) {
            if (!core.ToIsQuaternion)
                core.ToRotation = Euler(core.Relative ? ToEuler(current) + core.To : core.To);
        } else if (core.Rotate == RotateMode::FastBeyond360) {
            // Both ends stay plain Euler numbers; as a quaternion, an end of 720 degrees would
            // equal the start.
            core.From = ToEuler(current);
            const glm::vec3 end = core.ToIsQuaternion ? ToEuler(core.ToRotation) : core.To;
            core.To = core.Relative ? core.From + end : end;
        }
        break;
    }
    case TweenKind::Alpha:
        core.From = glm::vec3(core.Alpha->GetAlpha(), 0.0f, 0.0f);
        // Relative is folded into To here, once, and Render then treats To as absolute. Running
        // this twice would add the start value twice.
        if (core.Relative) core.To += core.From;
        break;
    case TweenKind::Float:
        core.From = glm::vec3(core.GetFloat ? core.GetFloat() : 0.0f, 0.0f, 0.0f);
        if (core.Relative) core.To += core.From;
        break;
    case TweenKind::Vector3:
        core.From = core.GetVector ? core.GetVector() : glm::vec3(0.0f);
        if (core.Relative) core.To += core.From;
        break;
    case TweenKind::ShakePosition:
    case TweenKind::ShakeScale:
        core.From = ReadVector(core);
        // The waypoints are made once per start, so every loop of a shake repeats the same path.
        GenerateShakePoints(core);
        break;
    case TweenKind::PunchPosition:
    case TweenKind::PunchScale:
        core.From = ReadVector(core);
        break;
    default:
        core.From = ReadVector(core);
        if (core.Relative) core.To += core.From;
        break;
    }
}

// A time on a boundary belongs to the next loop, except at the very end. With Duration 2 and 3
// loops, position 2 is in loop 1, and position 6 is in loop 2 instead of a loop 3 that does not
// exist.
int LoopIndex(const TweenCore& core, double position) {
    const int last = std::max(0, core.Loops - 1);
    if (core.Duration <= 0.0) return core.Loops < 0 ? 0 : last;
    if (core.Loops >= 0 && position >= core.FullDuration() - kTimeEpsilon) return last;
    const double index = std::floor((position + kTimeEpsilon) / core.Duration);
    // The cap keeps the cast within int and leaves room for the loop + 1 in Advance.
    return static_cast<int>(std::min(index, static_cast<double>(std::numeric_limits<int>::max() / 2)));
}

bool Reversed(const TweenCore& core, int loop) {
    return core.Looping == LoopType::Yoyo && loop % 2 == 1;
}

// Time inside loop `loop` as the timeline sees it (running backwards in the odd loops of a yoyo).
double LocalTimeIn(const TweenCore& core, int loop, double position) {
    // LoopIndex may round a position up into a loop it has not quite reached; the clamp turns that
    // tiny negative time into 0. In a yoyo with Duration 2, position 2.5 is 0.5 into loop 1 and
    // maps to 1.5.
    const double inLoop = std::clamp(position - loop * core.Duration, 0.0, core.Duration);
    return Reversed(core, loop) ? core.Duration - inLoop : inLoop;
}

double LoopEndLocal(const TweenCore& core, int loop) {
    return Reversed(core, loop) ? 0.0 : core.Duration;
}

void RenderSequence(TweenCore& core, double local, bool fireCallbacks) {
    const double old = core.LocalTime;
    const bool forward = local >= old;
    const int count = static_cast<int>(core.Items.size());
    for (int n = 0; n < count; ++n) {
        // Going backwards visits the items in reverse order, so where several tweens write the
        // same value, the earliest item writes last and its value stands.
        SequenceItem& item = core.Items[static_cast<std::size_t>(forward ? n : count - 1 - n)];
        if (item.Child) {
            TweenCore& child = *item.Child;
            const double childTime = local - item.Start;
            // A tween that has not started must stay untouched until its time comes, so that it
            // captures the value its predecessors left behind.
            if (!child.Started && childTime < child.Delay - kTimeEpsilon) continue; // not reached yet
            const double position = std::clamp(childTime - child.Delay, 0.0, child.FullDuration());
            // A nested tween that is not moving must not write again, or finished ones would
            // overwrite those still playing. The Started test lets a tween whose first position is
            // 0 through.
            if (child.Started && position == child.Position) continue;
            Advance(child, position);
        } else if (fireCallbacks && item.Callback) {
            const double t = item.Start;
            // The start of the step is left out and its end included, so a callback at 1.0 runs in
            // the step from 0.9 to 1.0 and not again from 1.0 to 1.1. IncludeStart also admits the
            // start, which callbacks at time 0 need. Backwards, the window is mirrored, so a yoyo
            // does not repeat a callback at its turning point.
            const bool passed =
                forward ? (core.IncludeStart ? t >= old - kTimeEpsilon : t > old + kTimeEpsilon) &&
                              t <= local + kTimeEpsilon
                        : t < old - kTimeEpsilon && t >= local - kTimeEpsilon;
            if (passed) item.Callback();
        }
        if (core.Killed) return;
    }
    core.LocalTime = local;
    core.IncludeStart = false;
}

void Render(TweenCore& core, int loop, double local, bool forward) {
    // A zero-length tween has no fraction to compute and shows its end at once.
    const float t = core.Duration > 0.0 ? static_cast<float>(local / core.Duration) : 1.0f;
    if (core.Kind == TweenKind::Sequence) {
        // Easing a sequence bends its timeline rather than a value. Curves that overshoot would
        // leave the timeline, hence the clamp.
        const double mapped = core.Curve == Ease::Linear
                                  ? local
                                  : std::clamp(static_cast<double>(EaseValue(core.Curve, t, core.Overshoot,
                                                                             core.Amplitude, core.Period)) *
                                                   core.Duration,
                                               0.0, core.Duration);
        RenderSequence(core, mapped, forward);
        return;
    }
    if (core.Kind == TweenKind::DelayedCall) {
        if (core.Callback) core.Callback();
        return;
    }
    // Step checks only the top-level record, and a callback earlier in the same step may have
    // destroyed the target, so a nested tween is checked here.
    if (!core.TargetAlive()) return;
    const float eased = EaseValue(core.Curve, t, core.Overshoot, core.Amplitude, core.Period);
    const float increments = core.Looping == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    switch (core.Kind) {
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
        glm::quat value;
        if (core.Rotate == RotateMode::Fast) {
            value = glm::normalize(glm::slerp(core.FromRotation, core.ToRotation, eased));
            // Incremental loops put the whole turn from start to end in front once per finished
            // loop. Power takes the short way round, as slerp does.
            if (increments > 0.0f)
                value = Power(core.ToRotation * glm::inverse(core.FromRotation), increments) * value;
        } else if (core.Rotate == RotateMode::FastBeyond360) {
            const glm::vec3 delta = core.To - core.From;
            value = Euler(core.From + delta * (increments + eased));
        } else {
            // Multiplying on the right turns around the target's own axes; on the left it would
            // use the axes of the parent or the world.
            value = core.FromRotation * Euler(core.To * (increments + eased));
        }
        if (core.Kind == TweenKind::Rotation)
            core.TargetTransform->SetRotation(glm::normalize(value));
        else
            core.TargetTransform->SetLocalRotation(glm::normalize(value));
        break;
    }
    case TweenKind::PunchPosition:
    case TweenKind::PunchScale:
        WriteVector(core, core.From + PunchOffset(core, eased));
        break;
    case TweenKind::ShakePosition:
    case TweenKind::ShakeScale:
        WriteVector(core, core.From + ShakeOffset(core, eased));
        break;
    default: {
        const glm::vec3 delta = core.To - core.From;
        // Going from 0 to 10, an Incremental tween halfway through loop 2 writes 0 + 10 * (2 +
        // 0.5) = 25.
        WriteVector(core, core.From + delta * (increments + eased));
        break;
    }
    }
}

// Work at the start of a new loop: a restarting sequence rewinds its tweens.
void BeginLoop(TweenCore& core) {
    // A yoyo needs no rewind, as its next loop starts where the last one ended.
    if (core.Kind != TweenKind::Sequence || core.Looping == LoopType::Yoyo) return;
    RenderSequence(core, 0.0, false);
    // Has to follow the rewind, which clears the flag; otherwise callbacks at time 0 would run in
    // the first loop only.
    core.IncludeStart = true;
}

} // namespace

double TweenCore::FullDuration() const {
    // Infinity keeps the comparisons in Advance valid for endless tweens: the end is never
    // reached. Multiplying by -1 would give a negative length.
    if (Loops < 0) return std::numeric_limits<double>::infinity();
    return Duration * Loops;
}

bool TweenCore::TargetAlive() const {
    return !HasTarget || LookUpObject(TargetId) != nullptr;
}

void TweenCore::Reset() {
    const uint32_t index = Index;
    const uint32_t generation = Generation;
    const uint32_t epoch = CallbackEpoch;
    // The vectors are taken out because assigning a fresh record would drop their storage.
    // Clearing them still destroys the elements, with whatever their callbacks captured.
    std::vector<glm::vec3> points = std::move(Points);
    std::vector<SequenceItem> items = std::move(Items);
    points.clear();
    items.clear();
    *this = TweenCore();
    Index = index;
    Generation = generation;
    CallbackEpoch = epoch + 1;
    Points = std::move(points);
    Items = std::move(items);
}

int CompletedLoops(const TweenCore& core) {
    // At the end the playhead still counts as inside the last loop, so LoopIndex would report 2
    // for a finished tween of 3 loops.
    if (core.Completed) return std::max(1, core.Loops);
    if (!core.Started || core.Duration <= 0.0) return 0;
    return LoopIndex(core, core.Position);
}

void Advance(TweenCore& core, double position) {
    if (core.Killed) return;
    if (!core.Started) {
        core.Started = true;
        core.Position = 0.0;
        core.LocalTime = 0.0;
        core.IncludeStart = true;
        Startup(core);
        // Startup calls the user's getter, which may have killed this tween.
        if (core.Killed) return;
    }
    const double full = core.FullDuration();
    double target = std::clamp(position, 0.0, full);
    // Summed frame times can end just short of the end; snapping to it lets the tween complete now
    // instead of a frame later.
    if (full - target <= kTimeEpsilon) target = full;
    const double old = core.Position;

    if (target < old) {
        // Only sequences move their tweens backwards (yoyo loops, rewinds); no callbacks on the way.
        const int loop = LoopIndex(core, target);
        Render(core, loop, LocalTimeIn(core, loop, target), false);
        core.Position = target;
        // Lets the completion callbacks run again when the sequence plays this tween another time.
        core.Completed = false;
        return;
    }

    const int oldLoop = LoopIndex(core, old);
    const int newLoop = LoopIndex(core, target);
    // A long step stops at every loop end it crosses. With Duration 1, moving from 0.5 to 2.2
    // shows the ends of loops 0 and 1, each with its OnStepComplete, and then 0.2 of loop 2.
    for (int loop = oldLoop; loop < newLoop; ++loop) {
        Render(core, loop, LoopEndLocal(core, loop), true);
        if (core.Killed) return;
        // Set before the callback, so that GetCompletedLoops already counts this loop when asked
        // from inside it.
        core.Position = (loop + 1) * core.Duration;
        Call(core, &TweenCore::OnStepComplete);
        if (core.Killed) return;
        BeginLoop(core);
        if (core.Killed) return;
    }
    Render(core, newLoop, LocalTimeIn(core, newLoop, target), true);
    if (core.Killed) return;
    core.Position = target;
    Call(core, &TweenCore::OnUpdate);
    if (core.Killed) return;
    if (target >= full && !core.Completed) {
        // Set before the callbacks, so a Kill(true) from inside one finds nothing left for Finish
        // to do and OnComplete does not run twice.
        core.Completed = true;
        Call(core, &TweenCore::OnStepComplete);
        if (core.Killed) return;
        Call(core, &TweenCore::OnComplete);
    }
}

void Finish(TweenCore& core) {
    if (core.Killed || core.Completed) return;
    if (core.Loops >= 0) {
        Advance(core, core.FullDuration());
        return;
    }
    // Endless: the end of the loop it is in.
    Advance(core, core.Position);
    if (core.Killed) return;
    // An endless tween has no end to advance to, so the end of its current loop is rendered
    // directly: with Duration 2 and Position 5 that is loop 2 at local time 2. The Advance above
    // has already started the tween if it was still waiting.
    const int loop = LoopIndex(core, core.Position);
    Render(core, loop, LoopEndLocal(core, loop), true);
    if (core.Killed) return;
    core.Completed = true;
    Call(core, &TweenCore::OnComplete);
}

bool HasIntrinsicTarget(const TweenCore& core) {
    return IsTransformKind(core.Kind) || core.Kind == TweenKind::Alpha;
}

} // namespace Engine::Detail
