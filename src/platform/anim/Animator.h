#pragma once
// A scene component that plays an AnimatorController: it holds the parameter values and, per layer,
// the playing state and its normalised time (passes completed plus the fraction of the current one,
// so a non-looping state reads above 1 while it holds its end). The AnimationDriver advances it once
// per frame in the loop's Animators phase by DeltaTime × Speed; a disabled animator, or one on an
// inactive object, stands still and keeps its state and parameters.
// One frame of a layer: the transitions are checked (any-state ones first, then the current state's,
// in authored order; the first whose conditions hold, and whose exit time falls within this frame's
// stretch of the source, fires and consumes the triggers it tests). The frame's time goes to the
// source up to the exit point and the rest to the target, which starts from 0. A transition with a
// duration cross-fades: both states play for that long (their events fire), then the target alone;
// no other transition fires meanwhile. At most one transition per layer per frame.
// Clip events fire once each time playback reaches their time (a looping state's every pass; a time
// at which a state starts counts, so events at 0 fire on entry) and are sent, after every layer has
// moved, to every component of the object that lists the method (SceneObject::SendMessage).
// Problems in use (unknown parameter or state, wrong parameter type, no controller, an event nobody
// receives) log a warning once per animator and name, and the call does nothing.
// Limitations: no blend trees, masks, layer weights or root motion; playback never runs backwards
// (negative speeds count as 0); a changed Controller rebinds on the next use, from the defaults.
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"

namespace Engine {

// What a layer is playing.
struct AnimatorStateInfo {
    std::string Name;            // empty when nothing plays (no controller)
    float NormalizedTime = 0.0f; // passes completed plus the fraction of the current one
    float Length = 0.0f;         // seconds of one pass at speed 1
    bool Loop = false;
    float Speed = 0.0f; // the state's rate including its speed parameter (not the animator's Speed)

    // True when the state is called `name`.
    bool IsName(std::string_view name) const { return Name == name; }
};

class Animator : public Component {
public:
    // The controller played; shared with every animator using the same content.
    std::shared_ptr<AnimatorController> Controller;
    // Multiplies the frame time (1: authored tempo, 0: frozen).
    float Speed = 1.0f;

    // The normalised time Play uses to mean "keep the current time if the state already plays".
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    ~Animator() override;

    // Parameter values. Get* of an unknown or mismatched name returns false / 0. Bools also read and
    // write triggers (true: set).
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // True when the controller has a parameter of that name (never warns).
    bool HasParameter(std::string_view name) const;

    // Switches at once to `state` on `layer` (-1: the first layer that has it), cancelling any
    // cross-fade. With KeepTime the time is kept when that state already plays, else it starts at 0;
    // otherwise it starts at `normalizedTime` (negative counts as 0). Events at the start time fire
    // with the next advance.
    void Play(std::string_view state, int layer = -1, float normalizedTime = KeepTime);
    // The state a layer plays (the source during a cross-fade).
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // The target of a layer's cross-fade (empty info when there is none).
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // True when `layer` has a state called `state` (never warns).
    bool HasState(int layer, std::string_view state) const;
    int GetLayerCount() const;
    // The index of the layer called `name`, or -1.
    int GetLayerIndex(std::string_view name) const;
    // Back to the controller's defaults: parameter defaults, every layer's default state at time 0.
    void Rebind();

    // Moves the animator on by `deltaTime` seconds of frame time (× Speed) and sends the clip events
    // reached. Does nothing while disabled or inactive. The driver calls this once per frame.
    void Advance(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        int State = -1;
        double Time = 0.0; // normalised
        bool Fresh = true; // its start time has not been passed yet (events there are still due)
    };
    struct LayerRuntime {
        Playback Current;
        Playback Next; // cross-fade target
        bool InTransition = false;
        double TransitionElapsed = 0.0;
        double TransitionDuration = 0.0;
    };
    struct PendingEvent {
        const std::string* Method;
        int Layer;
        int State;
    };

    // Binds to Controller when it changed since the last use; false when there is none.
    bool EnsureBound() const;
    // The index of parameter `name` if it has the type `wanted` (bools accept triggers), else -1
    // after a warning.
    int Resolve(std::string_view name, AnimatorParameterType wanted, const char* operation) const;
    void WarnOnce(const std::string& key, const std::string& message) const;
    std::string Describe() const;

    void AdvanceLayer(int layer, double seconds);
    // The state's normalised rate (passes per second of animator time).
    double Rate(int layer, int state) const;
    bool ConditionsHold(const AnimatorController::Transition& transition) const;
    // Moves a playback to normalised time `to`, queueing the events passed.
    void MoveTo(int layer, Playback& playback, double to);
    void MoveBy(int layer, Playback& playback, double seconds);
    void DispatchEvents();
    AnimatorStateInfo Info(int layer, const Playback& playback) const;

    mutable std::shared_ptr<AnimatorController> _bound;
    mutable std::vector<double> _values;
    mutable std::vector<LayerRuntime> _layers;
    mutable std::set<std::string, std::less<>> _warned;
    std::vector<PendingEvent> _pending;
    std::vector<PendingEvent> _dispatching;
    bool _inDispatch = false;
    int _activeSlot = -1;
};

} // namespace Engine
