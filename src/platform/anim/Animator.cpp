/*
 * Plays the layers of a state machine: parameter values choose transitions, time moves the playing
 * states, and clip events passed on the way are queued and sent. EnsureBound sizes _values and
 * _layers to the controller before they are indexed. Advance runs AdvanceLayer on the layers in
 * index order, and MoveTo queues what each stretch of time reaches. DispatchEvents sends the queue
 * after the last layer has moved, because handlers may call back into the animator. Queued events
 * point at strings inside the bound controller, so a change of binding empties the queue.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/anim/ActiveList.h"
#include "platform/services/Log.h"

namespace Engine {
namespace {

// Normalised-time tolerance: 60 frames of 1/60 s reach the end of a 1 s clip even though the sum of
// the frame times is a hair short of 1.
constexpr double kEpsilon = 1e-6;
// A frame longer than this many passes of a looping state fires the events of the last ones only.
constexpr int64_t kMaxPassesPerAdvance = 64;

double NonNegative(double value) {
    return value > 0.0 ? value : 0.0; // NaN counts as 0 too
}

bool IsTriggerLike(AnimatorParameterType type) {
    return type == AnimatorParameterType::Trigger;
}

} // namespace

Animator::~Animator() {
    Detail::ActiveList<Animator>::Instance().Remove(_activeSlot);
}

void Animator::OnEnable() {
    Detail::ActiveList<Animator>::Instance().Add(*this, _activeSlot);
}

void Animator::OnDisable() {
    Detail::ActiveList<Animator>::Instance().Remove(_activeSlot);
}

// --- binding and messages ---

bool Animator::EnsureBound() const {
    if (Controller.get() == _bound.get()) return _bound != nullptr;
    // _bound is set before Rebind runs: Rebind calls EnsureBound itself, and the recursion ends
    // there because the two pointers already match.
    _bound = Controller;
    // Queued events point into the controller just let go, which may have had no other owner, so
    // they are dropped before anything can read them.
    const_cast<Animator*>(this)->_pending.clear();
    if (!_bound) {
        _values.clear();
        _layers.clear();
        return false;
    }
    const_cast<Animator*>(this)->Rebind();
    return true;
}

// Also ends any cross-fade. _warned is left alone, so problems already reported stay quiet. Right
// after a change of Controller the reset runs twice, once inside EnsureBound, with the same
// result.
void Animator::Rebind() {
    if (!EnsureBound()) return;
    // One double per parameter whatever its type: bools and triggers are held as 0 or 1. A trigger
    // starts unset whatever its Default says.
    _values.assign(static_cast<std::size_t>(_bound->GetParameterCount()), 0.0);
    for (int i = 0; i < _bound->GetParameterCount(); ++i) {
        const AnimatorParameterDef& parameter = _bound->GetParameter(i);
        _values[static_cast<std::size_t>(i)] = IsTriggerLike(parameter.Type) ? 0.0 : parameter.Default;
    }
    _layers.assign(static_cast<std::size_t>(_bound->GetLayerCount()), LayerRuntime{});
    for (int i = 0; i < _bound->GetLayerCount(); ++i) {
        _layers[static_cast<std::size_t>(i)].Current = Playback{_bound->GetLayer(i).DefaultState, 0.0, true};
    }
    _pending.clear();
}

std::string Animator::Describe() const {
    std::string text = "Animator on \"" + GetSceneObject().GetName() + "\"";
    if (_bound && !_bound->GetName().empty()) text += " (controller \"" + _bound->GetName() + "\")";
    return text;
}

// insert tells whether the key was new. Prefixes such as "state:" and "parameter:" keep a state
// and a parameter of the same name from silencing each other.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (_warned.insert(key).second) Log::Warning(message);
}

int Animator::Resolve(std::string_view name, AnimatorParameterType wanted, const char* operation) const {
    if (!EnsureBound()) {
        WarnOnce("controller", Describe() + " has no controller; " + operation + "(\"" + std::string(name) +
                                   "\") and later calls are ignored");
        return -1;
    }
    const int index = _bound->FindParameter(name);
    if (index < 0) {
        WarnOnce("parameter:" + std::string(name),
                 Describe() + ": parameter \"" + std::string(name) + "\" does not exist (" + operation + ")");
        return -1;
    }
    const AnimatorParameterType type = _bound->GetParameter(index).Type;
    // One-way: SetBool and GetBool accept a trigger, but SetTrigger and ResetTrigger refuse a
    // bool.
    const bool fits = type == wanted || (wanted == AnimatorParameterType::Bool && IsTriggerLike(type));
    if (!fits) {
        WarnOnce("type:" + std::string(name), Describe() + ": parameter \"" + std::string(name) + "\" is a " +
                                                  ToString(type) + ", not a " + ToString(wanted) + " (" +
                                                  operation + ")");
        return -1;
    }
    return index;
}

// --- parameters ---

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Resolve(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) {
        _values[static_cast<std::size_t>(i)] = value ? 1.0 : 0.0;
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Resolve(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) {
        _values[static_cast<std::size_t>(i)] = value;
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Resolve(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) {
        _values[static_cast<std::size_t>(i)] = value;
    }
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Resolve(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) {
        _values[static_cast<std::size_t>(i)] = 1.0;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Resolve(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) {
        _values[static_cast<std::size_t>(i)] = 0.0;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Resolve(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && _values[static_cast<std::size_t>(i)] != 0.0;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Resolve(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? static_cast<float>(_values[static_cast<std::size_t>(i)]) : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Resolve(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(_values[static_cast<std::size_t>(i)]) : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return EnsureBound() && _bound->FindParameter(name) >= 0;
}

// --- states ---

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!EnsureBound()) {
        WarnOnce("controller", Describe() + " has no controller; Play(\"" + std::string(state) +
                                   "\") and later calls are ignored");
        return;
    }
    if (layer < -1 || layer >= _bound->GetLayerCount()) {
        WarnOnce("layer:" + std::to_string(layer), Describe() + ": Play(\"" + std::string(state) +
                                                       "\") on layer " + std::to_string(layer) +
                                                       ", which does not exist");
        return;
    }
    int index = -1;
    if (layer >= 0) {
        index = _bound->FindState(layer, state);
    } else {
        // Stops at the first match and stores its layer. When nothing matches, layer stays -1 and
        // the warning names no layer.
        for (int i = 0; i < _bound->GetLayerCount() && index < 0; ++i) {
            index = _bound->FindState(i, state);
            if (index >= 0) layer = i;
        }
    }
    if (index < 0) {
        WarnOnce("state:" + std::string(state), Describe() + ": Play: there is no state \"" +
                                                    std::string(state) + "\"" +
                                                    (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
        return;
    }
    LayerRuntime& runtime = _layers[static_cast<std::size_t>(layer)];
    if (normalizedTime == KeepTime) {
        // A cross-fade's target is promoted with the time it has reached. If the state asked for
        // is the current one, neither branch runs and it plays on, with the fade cancelled below.
        // Another state starts at 0.
        if (runtime.InTransition && runtime.Next.State == index) {
            runtime.Current = runtime.Next;
        } else if (runtime.Current.State != index) {
            runtime.Current = Playback{index, 0.0, true};
        }
    } else {
        // NaN and positive infinity also start at 0; an infinite time would break the pass
        // arithmetic in MoveTo.
        const double start = std::isfinite(normalizedTime) ? NonNegative(normalizedTime) : 0.0;
        runtime.Current = Playback{index, start, true};
    }
    runtime.InTransition = false;
    runtime.Next = Playback{};
}

AnimatorStateInfo Animator::Info(int layer, const Playback& playback) const {
    AnimatorStateInfo info;
    if (playback.State < 0) return info;
    const AnimatorController::State& state =
        _bound->GetLayer(layer).States[static_cast<std::size_t>(playback.State)];
    info.Name = state.Name;
    info.NormalizedTime = static_cast<float>(playback.Time);
    info.Length = static_cast<float>(state.Length);
    info.Loop = state.Loop;
    // Multiplying by the length takes Rate's division out again: speed 1.5 on a 2 s clip has rate
    // 0.75 and reads 1.5 here.
    info.Speed = static_cast<float>(Rate(layer, playback.State) * state.Length);
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= _bound->GetLayerCount()) return {};
    return Info(layer, _layers[static_cast<std::size_t>(layer)].Current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    return Info(layer, _layers[static_cast<std::size_t>(layer)].Next);
}

bool Animator::IsInTransition(int layer) const {
    return EnsureBound() && layer >= 0 && layer < _bound->GetLayerCount() &&
           _layers[static_cast<std::size_t>(layer)].InTransition;
}

// The layer needs no range check here, since FindState answers -1 for one out of range.
bool Animator::HasState(int layer, std::string_view state) const {
    return EnsureBound() && _bound->FindState(layer, state) >= 0;
}

int Animator::GetLayerCount() const {
    return EnsureBound() ? _bound->GetLayerCount() : 0;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return EnsureBound() ? _bound->FindLayer(name) : -1;
}

// --- playback ---

double Animator::Rate(int layer, int state) const {
    const AnimatorController::State& s = _bound->GetLayer(layer).States[static_cast<std::size_t>(state)];
    double speed = s.Speed;
    // Neither factor can be negative, as the controller clamps Speed when it is built, so playback
    // at worst stands still. The controller also asserts a positive length, which the division
    // below needs.
    if (s.SpeedParameter >= 0) speed *= NonNegative(_values[static_cast<std::size_t>(s.SpeedParameter)]);
    return speed / s.Length;
}

// Every condition must hold; an empty list holds at once, leaving only the exit time, if there is
// one, to decide. True and Set test alike here; they differ in that AdvanceLayer clears a Set
// parameter once the transition fires.
bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const {
    for (const AnimatorController::Condition& condition : transition.Conditions) {
        const double value = _values[static_cast<std::size_t>(condition.Parameter)];
        bool holds = false;
        switch (condition.Mode) {
        case AnimatorConditionMode::True:
        case AnimatorConditionMode::Set:
            holds = value != 0.0;
            break;
        case AnimatorConditionMode::False:
            holds = value == 0.0;
            break;
        case AnimatorConditionMode::Greater:
            holds = value > condition.Threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = value < condition.Threshold;
            break;
        case AnimatorConditionMode::Equals:
            holds = value == condition.Threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            holds = value != condition.Threshold;
            break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::MoveTo(int layer, Playback& playback, double to) {
    const AnimatorController::State& state =
        _bound->GetLayer(layer).States[static_cast<std::size_t>(playback.State)];
    const double from = playback.Time;
    const bool closed = playback.Fresh;
    playback.Time = std::max(from, to);
    playback.Fresh = false;
    if (state.Events.empty()) return;
    // An event at q is due when q lies in [from, to] on a fresh start, else in (from, to].
    const double high = playback.Time + kEpsilon;
    // The upper bound of one call is the lower bound of the next, tolerance included, so an event
    // on the seam fires once, neither twice nor not at all.
    auto due = [&](double q) { return (closed ? q >= from - kEpsilon : q > from + kEpsilon) && q <= high; };
    int64_t first = 0;
    int64_t last = 0;
    if (state.Loop) {
        // Finds the passes that can hold due events. From 0.9 to 2.1, first is 0 and last is 2; an
        // event at 0.5 gives 0.5, 1.5 and 2.5, of which due keeps 1.5. Without Loop only pass 0 is
        // scanned, so holding the end repeats nothing.
        first = std::max<int64_t>(0, static_cast<int64_t>(std::floor(from - kEpsilon)) - 1);
        last = static_cast<int64_t>(std::floor(high));
        // A move from 0 to 1000.5 scans passes 936 to 1000 only, though the playback time has
        // moved the whole way.
        first = std::max(first, last - kMaxPassesPerAdvance);
    }
    for (int64_t pass = first; pass <= last; ++pass) {
        for (const AnimationEventDef& event : state.Events) {
            if (due(static_cast<double>(pass) + event.Time))
                _pending.push_back({&event.Method, layer, playback.State});
        }
    }
}

void Animator::MoveBy(int layer, Playback& playback, double seconds) {
    MoveTo(layer, playback, playback.Time + seconds * Rate(layer, playback.State));
}

namespace {

// Where, within [from, to] of the source, an exit time is reached; nothing when not in this stretch.
// A looping state below one pass reaches it on every pass; otherwise it stays reached once passed.
std::optional<double> ExitPoint(double from, double to, bool fresh, bool loop, double exitTime) {
    if (loop && exitTime < 1.0) {
        // Picks the first pass whose exit time is still ahead. With exit time 0.75, a fresh start
        // at 0.75 leaves at once (pass 0), whereas a state that had already reached 0.75 waits for
        // 1.75 (pass 1).
        const int64_t pass = fresh ? static_cast<int64_t>(std::ceil(from - kEpsilon - exitTime))
                                   : static_cast<int64_t>(std::floor(from + kEpsilon - exitTime)) + 1;
        const double point = static_cast<double>(std::max<int64_t>(pass, 0)) + exitTime;
        if (point > to + kEpsilon) return std::nullopt;
        // std::clamp needs from <= to, which holds as time and rate are never negative. It pulls a
        // point accepted by the tolerance back inside the stretch.
        return std::clamp(point, from, to);
    }
    if (to + kEpsilon < exitTime) return std::nullopt;
    // A state at 1.4 with exit time 1 gives 1.4: the exit lies behind it, so it can leave at the
    // start of the frame.
    return std::clamp(exitTime, from, to);
}

} // namespace

void Animator::AdvanceLayer(int layer, double seconds) {
    LayerRuntime& runtime = _layers[static_cast<std::size_t>(layer)];
    // Returns before transitions are looked at, even in the frame the fade ends. The target has
    // had the whole frame by then, so time beyond the fade's end is not lost.
    if (runtime.InTransition) {
        MoveBy(layer, runtime.Current, seconds);
        MoveBy(layer, runtime.Next, seconds);
        runtime.TransitionElapsed += seconds;
        if (runtime.TransitionElapsed >= runtime.TransitionDuration) {
            runtime.Current = runtime.Next;
            runtime.Next = Playback{};
            runtime.InTransition = false;
        }
        return;
    }
    const AnimatorController::Layer& def = _bound->GetLayer(layer);
    // source aliases runtime.Current, so the source must be moved before Current is overwritten
    // below. The references stay valid because events are only queued here: no handler can run and
    // rebind meanwhile.
    Playback& source = runtime.Current;
    const AnimatorController::State& state = def.States[static_cast<std::size_t>(source.State)];
    const double rate = Rate(layer, source.State);
    const double from = source.Time;
    const double to = from + seconds * rate;

    const AnimatorController::Transition* chosen = nullptr;
    double point = from;
    auto consider = [&](int index) {
        const AnimatorController::Transition& transition = def.Transitions[static_cast<std::size_t>(index)];
        // Without this, an any-state transition whose condition stays true would restart its own
        // target frame after frame.
        if (transition.From < 0 && transition.To == source.State && !transition.CanTransitionToSelf)
            return false;
        if (!ConditionsHold(transition)) return false;
        if (transition.HasExitTime) {
            std::optional<double> at = ExitPoint(from, to, source.Fresh, state.Loop, transition.ExitTime);
            if (!at) return false;
            point = *at;
        } else {
            // Without an exit time the source leaves at the start of the frame, and the target
            // gets all of the frame's time.
            point = from;
        }
        chosen = &transition;
        return true;
    };
    for (int index : def.AnyStateTransitions) {
        if (consider(index)) break;
    }
    if (!chosen) {
        for (int index : state.Transitions) {
            if (consider(index)) break;
        }
    }
    if (!chosen) {
        MoveTo(layer, source, to);
        return;
    }

    // Clears only what the chosen transition tests with Set. Layers share the values, so a later
    // layer testing the same trigger in this frame finds it unset already.
    for (const AnimatorController::Condition& condition : chosen->Conditions) {
        if (condition.Mode == AnimatorConditionMode::Set)
            _values[static_cast<std::size_t>(condition.Parameter)] = 0.0;
    }
    // Turns normalised distance back into seconds. A 0.1 s frame at rate 2, from 0.9 to an exit at
    // 1.0, uses 0.05 s and leaves 0.05 s for the target. At rate 0 nothing is used.
    const double used = rate > 0.0 ? (point - from) / rate : 0.0;
    const double rest = NonNegative(seconds - used);
    if (chosen->Duration <= 0.0) {
        // A cut: the source's events up to the exit point are queued before the target's, in
        // playing order. The target's MoveBy matters even when rest is 0, as it queues the events
        // at time 0.
        MoveTo(layer, source, point);
        runtime.Current = Playback{chosen->To, 0.0, true};
        MoveBy(layer, runtime.Current, rest);
        return;
    }
    // A cross-fade: the source plays on through the whole frame, the target from the exit point.
    MoveTo(layer, source, to);
    runtime.Next = Playback{chosen->To, 0.0, true};
    MoveBy(layer, runtime.Next, rest);
    runtime.InTransition = true;
    // The fade's clock starts at the exit point, not at the start of the frame. With a rest of
    // 0.08 s, a fade of 0.05 s is already over and the target takes over in this same frame.
    runtime.TransitionElapsed = rest;
    runtime.TransitionDuration = chosen->Duration;
    if (runtime.TransitionElapsed >= runtime.TransitionDuration) {
        runtime.Current = runtime.Next;
        runtime.Next = Playback{};
        runtime.InTransition = false;
    }
}

void Animator::Advance(float deltaTime) {
    if (!IsActiveAndEnabled() || !EnsureBound()) return;
    // Zero seconds still go through the layers, so a frozen animator can take a transition whose
    // conditions hold and send the events at a fresh state's start.
    const double seconds = NonNegative(deltaTime) * NonNegative(Speed);
    for (int layer = 0; layer < _bound->GetLayerCount(); ++layer) AdvanceLayer(layer, seconds);
    DispatchEvents();
}

void Animator::DispatchEvents() {
    if (_inDispatch) return; // an event's handler advanced this animator; the outer dispatch sends them
    const Ref<Animator> self(this);
    // The event names live in the controller; keep it while handlers may replace Controller.
    const std::shared_ptr<AnimatorController> keep = _bound;
    _inDispatch = true;
    while (!_pending.empty()) {
        // A handler that calls Advance pushes into _pending while the batch in _dispatching stays
        // put; the outer loop then sends what was added.
        _dispatching.swap(_pending);
        for (std::size_t i = 0; i < _dispatching.size(); ++i) {
            const PendingEvent event = _dispatching[i];
            if (GetSceneObject().SendMessage(*event.Method) == 0) {
                const std::string& stateName =
                    keep->GetLayer(event.Layer).States[static_cast<std::size_t>(event.State)].Name;
                WarnOnce("event:" + *event.Method, Describe() + ": clip event \"" + *event.Method +
                                                       "\" of state \"" + stateName +
                                                       "\" reached no component (none lists that method)");
            }
            if (!self.IsAlive()) return; // gone with its object: nothing of it may be touched
            // Assigning Controller alone does not stop the batch, as _bound changes only when a
            // later call binds.
            if (!IsActiveAndEnabled() || _bound != keep) {
                // Switched off or rebound by a handler: the rest of this frame's events are dropped.
                _pending.clear();
                // Leaves by way of the clear and the reset of _inDispatch below; if the flag
                // stayed set, later dispatches would return at once.
                break;
            }
        }
        _dispatching.clear();
    }
    _inDispatch = false;
}

} // namespace Engine
