/*
 * Turns an authored definition into index-based tables that animators can run without looking up
 * names. The constructor does the work layer by layer: states first, then the default state, then
 * transitions, because the later steps look up the states by name in the layer being built.
 * Parameters are not copied; they are read from the stored definition, so their indices follow its
 * order. Nothing here changes the tables after construction, so references handed out last as long
 * as the controller.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <utility>

#include "platform/services/Assert.h"

namespace Engine {

AnimatorController::AnimatorController(AnimatorControllerDefinition definition)
    : _definition(std::move(definition)) {
    RAMPART_ASSERT(!_definition.Layers.empty(), "AnimatorController: a controller needs at least one layer");
    for (const AnimatorLayerDef& layerDef : _definition.Layers) {
        RAMPART_ASSERT(!layerDef.States.empty(), "AnimatorController: every layer needs at least one state");
        // The layer goes into _layers while still empty, so that FindState can search it by index
        // further down. The reference holds because no other layer is added during this pass.
        Layer& layer = _layers.emplace_back();
        layer.Name = layerDef.Name;
        for (const AnimatorStateDef& stateDef : layerDef.States) {
            RAMPART_ASSERT(stateDef.Length > 0.0f, "AnimatorController: a state's length must be positive");
            State& state = layer.States.emplace_back();
            state.Name = stateDef.Name;
            state.Length = stateDef.Length;
            state.Loop = stateDef.Loop;
            // Negative speeds become 0 here; Animator's Rate relies on this and does not check
            // again.
            state.Speed = std::max(0.0f, stateDef.Speed);
            if (!stateDef.SpeedParameter.empty()) {
                state.SpeedParameter = FindParameter(stateDef.SpeedParameter);
                RAMPART_ASSERT(state.SpeedParameter >= 0 &&
                                   GetParameter(state.SpeedParameter).Type == AnimatorParameterType::Float,
                               "AnimatorController: a state's speed parameter must be a float parameter");
            }
            state.Events = stateDef.Events;
            // MoveTo queues events in this order, so within a pass they are sent by time. The sort
            // works on the state's copy and leaves the definition as authored.
            std::stable_sort(
                state.Events.begin(), state.Events.end(),
                [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.Time < b.Time; });
        }
        const int layerIndex = static_cast<int>(_layers.size()) - 1;
        // An empty name means the first state, index 0. A name that is not found gives -1 and
        // trips the assertion.
        layer.DefaultState = layerDef.DefaultState.empty() ? 0 : FindState(layerIndex, layerDef.DefaultState);
        RAMPART_ASSERT(layer.DefaultState >= 0, "AnimatorController: unknown default state");
        for (const AnimatorTransitionDef& transitionDef : layerDef.Transitions) {
            Transition transition;
            transition.From =
                transitionDef.From == AnyStateName ? -1 : FindState(layerIndex, transitionDef.From);
            // From is -1 both for any state and for a failed lookup, so the name is compared again
            // to tell the two apart.
            RAMPART_ASSERT(transitionDef.From == AnyStateName || transition.From >= 0,
                           "AnimatorController: a transition starts at an unknown state");
            transition.To = FindState(layerIndex, transitionDef.To);
            RAMPART_ASSERT(transition.To >= 0, "AnimatorController: a transition leads to an unknown state");
            for (const AnimatorConditionDef& conditionDef : transitionDef.Conditions) {
                Condition condition;
                condition.Parameter = FindParameter(conditionDef.Parameter);
                RAMPART_ASSERT(condition.Parameter >= 0,
                               "AnimatorController: a condition names an unknown parameter");
                // Checked once here, so Animator's ConditionsHold can compare plain numbers
                // without looking at the parameter's type.
                RAMPART_ASSERT(ModeFits(conditionDef.Mode, GetParameter(condition.Parameter).Type),
                               "AnimatorController: a condition's mode does not fit its parameter's type");
                condition.Mode = conditionDef.Mode;
                condition.Threshold = conditionDef.Threshold;
                transition.Conditions.push_back(condition);
            }
            transition.HasExitTime = transitionDef.HasExitTime;
            transition.ExitTime = std::max(0.0f, transitionDef.ExitTime);
            // A duration of 0, which negative values also become, makes AdvanceLayer cut to the
            // target instead of cross-fading.
            transition.Duration = std::max(0.0f, transitionDef.Duration);
            transition.CanTransitionToSelf = transitionDef.CanTransitionToSelf;
            // Taken before the push_back below, so it is the place the transition will get: with
            // two stored already, the index is 2.
            const int index = static_cast<int>(layer.Transitions.size());
            if (transition.From < 0) {
                layer.AnyStateTransitions.push_back(index);
            } else {
                layer.States[static_cast<std::size_t>(transition.From)].Transitions.push_back(index);
            }
            layer.Transitions.push_back(std::move(transition));
        }
    }
}

const AnimatorParameterDef& AnimatorController::GetParameter(int index) const {
    RAMPART_ASSERT(index >= 0 && index < GetParameterCount(),
                   "AnimatorController: parameter index out of range");
    return _definition.Parameters[static_cast<std::size_t>(index)];
}

// Exact comparison in definition order; with duplicate names the first one wins and the later ones
// cannot be reached by name.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _definition.Parameters.size(); ++i) {
        if (_definition.Parameters[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

const AnimatorController::Layer& AnimatorController::GetLayer(int index) const {
    RAMPART_ASSERT(index >= 0 && index < GetLayerCount(), "AnimatorController: layer index out of range");
    return _layers[static_cast<std::size_t>(index)];
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

// Answers -1 for a layer out of range instead of asserting as GetLayer does, so callers may pass
// an unchecked index. The constructor also calls it on the layer it is still filling.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= GetLayerCount()) return -1;
    const std::vector<State>& states = _layers[static_cast<std::size_t>(layer)].States;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

} // namespace Engine
