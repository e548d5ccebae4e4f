/*
 * Turns the authored steps into tweens, gathers them in one looping sequence on the current tween
 * manager and keeps a handle to it. Play builds that sequence afresh each time, after Stop has
 * killed the one before; disabling and destroying go through the same Stop. The sequence's loop
 * callback writes to this component, so the component is set as the sequence's target.
 */
#include "platform/tween/TweenPlayer.h"

#include <algorithm>

#include "platform/scene/MethodTable.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenManager.h"

namespace Engine {

void TweenPlayer::Start() {
    if (PlayOnStart) Play();
}

void TweenPlayer::OnDisable() {
    Stop();
}

void TweenPlayer::OnDestroy() {
    Stop();
}

void TweenPlayer::DeclareMethods(MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("Play", &TweenPlayer::Play);
    // Stop takes a bool, so the table gets the wrapper without parameters.
    table.Add("Stop", &TweenPlayer::StopWithoutCompleting);
}

float TweenPlayer::GetLoopDuration() const {
    float total = 0.0f;
    for (const TweenStep& step : Steps) {
        // Negative delays and durations count as zero. Steps of 0.5 + 1 s and 0 + 2 s give 3.5 s
        // in Sequence order and 2 s in Parallel, where the longest step decides.
        const float span = std::max(0.0f, step.Delay) + std::max(0.0f, step.Duration);
        total = Order == TweenPlayOrder::Sequence ? total + span : std::max(total, span);
    }
    return total;
}

Tween TweenPlayer::MakeStep(TweenManager& manager, const TweenStep& step) {
    Transform& target = GetTransform();
    Tween tween;
    switch (step.Type) {
    case TweenStepType::Move:
        tween = manager.Move(target, step.Value, step.Duration);
        break;
    case TweenStepType::LocalMove:
        tween = manager.LocalMove(target, step.Value, step.Duration);
        break;
    case TweenStepType::Rotate:
        tween = manager.Rotate(target, step.Value, step.Duration, step.Mode);
        break;
    case TweenStepType::LocalRotate:
        tween = manager.LocalRotate(target, step.Value, step.Duration, step.Mode);
        break;
    case TweenStepType::Scale:
        tween = manager.Scale(target, step.Value, step.Duration);
        break;
    // Punches return early because neither the ease nor the relative flag applies to them; the
    // other types share the chain at the end.
    case TweenStepType::PunchPosition:
        return manager.PunchPosition(target, step.Value, step.Duration, step.Vibrato, step.Elasticity)
            .SetDelay(step.Delay);
    case TweenStepType::PunchScale:
        return manager.PunchScale(target, step.Value, step.Duration, step.Vibrato, step.Elasticity)
            .SetDelay(step.Delay);
    }
    return tween.SetEase(step.Curve).SetRelative(step.Relative).SetDelay(step.Delay);
}

void TweenPlayer::Play() {
    // Stopping comes before the checks, so a Play that cannot start still ends the old run and
    // leaves the loop count at zero.
    Stop();
    _completedLoops = 0;
    if (!IsActiveAndEnabled() || Steps.empty()) return;
    TweenManager* manager = TweenManager::Current();
    if (!manager) {
        if (!_warnedNoManager)
            Log::Warning("TweenPlayer on '" + GetSceneObject().GetName() +
                         "': there is no tween manager, so its steps do not play");
        _warnedNoManager = true;
        return;
    }
    Sequence sequence = manager->CreateSequence();
    for (const TweenStep& step : Steps) {
        Tween tween = MakeStep(*manager, step);
        if (Order == TweenPlayOrder::Sequence)
            sequence.Append(tween);
        else
            sequence.Insert(0.0f, tween);
    }
    sequence.SetLoops(Loops, LoopMode);
    sequence.SetTarget(*this);
    // The sequence is tied to this component, so it never calls back into a destroyed one.
    sequence.OnStepComplete([this] { ++_completedLoops; });
    _playing = sequence;
}

void TweenPlayer::Stop(bool complete) {
    if (_playing.IsActive()) _playing.Kill(complete);
    _playing = Sequence();
}

} // namespace Engine
