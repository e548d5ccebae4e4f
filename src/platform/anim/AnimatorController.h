#pragma once
// An animator controller: the shared, read-only state machine that Animator components play. It is
// a configuration asset (one instance per address, shared by every animator that names it) built
// from an AnimatorControllerDefinition whose names it resolves to indices once, so animators never
// look anything up by name while they run. Clip events are kept sorted by time.
// Limitations: main thread only (like every asset); the definition must be valid, as
// ReadAnimatorController guarantees: a definition built in code with a dangling name is a
// programmer mistake and asserts.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorControllerDefinition.h"
#include "platform/content/Asset.h"

namespace Engine {

class AnimatorController : public Asset {
public:
    struct Condition {
        int Parameter = -1;
        AnimatorConditionMode Mode = AnimatorConditionMode::True;
        double Threshold = 0.0;
    };
    struct Transition {
        int From = -1; // -1: any state
        int To = -1;
        std::vector<Condition> Conditions;
        bool HasExitTime = false;
        double ExitTime = 1.0;
        double Duration = 0.0;
        bool CanTransitionToSelf = false;
    };
    struct State {
        std::string Name;
        double Length = 1.0;
        bool Loop = false;
        double Speed = 1.0;
        int SpeedParameter = -1;               // float parameter index, or -1
        std::vector<AnimationEventDef> Events; // by time, authored order among equal times
        std::vector<int> Transitions;          // indices into the layer's list, from this state
    };
    struct Layer {
        std::string Name;
        int DefaultState = 0;
        std::vector<State> States;
        std::vector<Transition> Transitions;
        std::vector<int> AnyStateTransitions; // indices into Transitions, in authored order
    };

    // Builds the controller; asserts that every name in `definition` resolves.
    explicit AnimatorController(AnimatorControllerDefinition definition);

    // The name given in the definition (the document address), for messages.
    const std::string& GetName() const { return _definition.Name; }
    const AnimatorControllerDefinition& GetDefinition() const { return _definition; }

    int GetParameterCount() const { return static_cast<int>(_definition.Parameters.size()); }
    const AnimatorParameterDef& GetParameter(int index) const;
    // The index of the parameter called `name`, or -1.
    int FindParameter(std::string_view name) const;

    int GetLayerCount() const { return static_cast<int>(_layers.size()); }
    const Layer& GetLayer(int index) const;
    // The index of the layer called `name`, or -1.
    int FindLayer(std::string_view name) const;
    // The index of the state called `name` in a layer, or -1.
    int FindState(int layer, std::string_view name) const;

private:
    AnimatorControllerDefinition _definition;
    std::vector<Layer> _layers;
};

} // namespace Engine
