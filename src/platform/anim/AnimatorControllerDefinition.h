#pragma once
// The authored data of an animator controller, as read from an "animator" content document (see
// AnimatorControllerReader.h) or built in code: parameters with defaults, and layers of states with
// their transitions and clip events. Everything refers to parameters and states by name; an
// AnimatorController checks and resolves the names once.
// Limitations: plain records, no behaviour; a state's clip is only its length (there are no poses).
#include <string>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameterDef {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    // The starting value: bools use 0 / 1, ints whole numbers (exact up to 2^53). Triggers start unset.
    double Default = 0.0;
};

// How a condition compares its parameter.
enum class AnimatorConditionMode {
    True,     // bool is true
    False,    // bool is false
    Greater,  // float or int is greater than Threshold
    Less,     // float or int is less than Threshold
    Equals,   // int equals Threshold
    NotEqual, // int differs from Threshold
    Set,      // trigger is set (the transition that fires consumes it)
};

struct AnimatorConditionDef {
    std::string Parameter;
    AnimatorConditionMode Mode = AnimatorConditionMode::True;
    double Threshold = 0.0; // ints compare with the whole number it holds
};

// A clip event: at a normalised time of its state's clip, call `Method` on the object's components.
struct AnimationEventDef {
    float Time = 0.0f; // in [0, 1]; on a looping state it comes round every loop
    std::string Method;
};

struct AnimatorStateDef {
    std::string Name;
    float Length = 1.0f;        // seconds of one pass at speed 1
    bool Loop = false;          // starts over after each pass; otherwise holds its end
    float Speed = 1.0f;         // playback rate of this state
    std::string SpeedParameter; // optional float parameter multiplying Speed
    std::vector<AnimationEventDef> Events;
};

// The name transitions use for "from any state".
inline constexpr const char* AnyStateName = "*";

struct AnimatorTransitionDef {
    std::string From; // a state of the layer, or AnyStateName
    std::string To;
    std::vector<AnimatorConditionDef> Conditions; // all must hold
    bool HasExitTime = false;
    float ExitTime = 1.0f;            // normalised time of the source state
    float Duration = 0.0f;            // seconds of cross-fade; 0 switches at once
    bool CanTransitionToSelf = false; // any-state transitions only: may restart the current state
};

struct AnimatorLayerDef {
    std::string Name;
    std::string DefaultState; // empty: the first state
    std::vector<AnimatorStateDef> States;
    std::vector<AnimatorTransitionDef> Transitions; // checked in this order, any-state ones first
};

struct AnimatorControllerDefinition {
    std::string Name; // the document address, for messages
    std::vector<AnimatorParameterDef> Parameters;
    std::vector<AnimatorLayerDef> Layers;
};

// A parameter type's name as content writes it ("bool", "float", "int", "trigger").
const char* ToString(AnimatorParameterType type);
// A condition mode's name as content writes it ("true", "greater", "notEqual", "set", ...).
const char* ToString(AnimatorConditionMode mode);
// True when the mode can test a parameter of that type.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type);

} // namespace Engine
