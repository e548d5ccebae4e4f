#pragma once
// A scene component that plays authored tween steps on its own object: moves, local moves, rotations,
// local rotations, scales and punches of position or scale, each with a duration, an ease and a delay.
// The steps play one after the other (Sequence: each starts when the one before ends, its delay
// included) or all at once (Parallel: each waits only for its own delay), as one sequence that loops
// Loops times (-1: endlessly; 0 and 1 both play once), restarting or yoyoing (Incremental plays like
// Restart, as in every sequence).
// With PlayOnStart the steps start in the component's Start; Play (also callable by name, e.g. from a
// clip event) starts them again from wherever the object is. Disabling or destroying the component
// kills what it plays, leaving the object where it is.
// Each step captures its start value when the sequence reaches it, so a "to" value is absolute unless
// the step is relative (then it is an offset from where that step starts; Euler angles added for
// rotations). Punches always spring back to where they started.
// Limitations: plays through TweenManager::Current() (a warning, once, when there is none); steps act
// on this object only; options are read when Play is called.
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace Engine {

class TweenManager;

enum class TweenStepType { Move, LocalMove, Rotate, LocalRotate, Scale, PunchPosition, PunchScale };

// One authored step of a TweenPlayer.
struct TweenStep {
    TweenStepType Type = TweenStepType::Move;
    glm::vec3 Value{0.0f};              // the end (position, Euler degrees, scale) or, for punches, the push
    float Duration = 1.0f;              // seconds
    float Delay = 0.0f;                 // seconds before the step starts
    Ease Curve = kDefaultEase;          // punches always play linearly
    bool Relative = false;              // not for punches
    RotateMode Mode = RotateMode::Fast; // rotations
    int Vibrato = 10;                   // punches
    float Elasticity = 1.0f;            // punches
};

// How the steps of a TweenPlayer are arranged in time.
enum class TweenPlayOrder { Sequence, Parallel };

class TweenPlayer : public Component {
public:
    std::vector<TweenStep> Steps;
    TweenPlayOrder Order = TweenPlayOrder::Sequence;
    int Loops = 1;
    LoopType LoopMode = LoopType::Restart;
    bool PlayOnStart = true;

    // Starts the steps from the object's current placement, killing what plays already (the method
    // "Play"). Does nothing while the component is off, without steps or without a tween manager.
    void Play();
    // Stops playing; with `complete` the object first jumps to the end of the last loop (the method
    // "Stop" does not complete).
    void Stop(bool complete = false);
    // True while the steps play (their delays included).
    bool IsPlaying() const { return _playing.IsActive(); }
    // Loops finished since the last Play.
    int GetCompletedLoops() const { return _completedLoops; }
    // Seconds of one loop of the steps as authored.
    float GetLoopDuration() const;

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void DeclareMethods(MethodTable& table) override;

private:
    Tween MakeStep(TweenManager& manager, const TweenStep& step);
    void StopWithoutCompleting() { Stop(false); }

    Sequence _playing;
    int _completedLoops = 0;
    bool _warnedNoManager = false;
};

} // namespace Engine
