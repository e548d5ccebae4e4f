/*
 * Gives the parameter types and condition modes their content words, and decides which modes can
 * test which type. The switches have no default label, so a value outside the enumerators drops to
 * the line after the switch and yields "?" or false. The reader uses these functions for its
 * refusals, so the words here must match the ones in its option tables.
 */
#include "platform/anim/AnimatorControllerDefinition.h"

namespace Engine {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

const char* ToString(AnimatorConditionMode mode) {
    switch (mode) {
    case AnimatorConditionMode::True:
        return "true";
    case AnimatorConditionMode::False:
        return "false";
    case AnimatorConditionMode::Greater:
        return "greater";
    case AnimatorConditionMode::Less:
        return "less";
    case AnimatorConditionMode::Equals:
        return "equals";
    case AnimatorConditionMode::NotEqual:
        return "notEqual";
    case AnimatorConditionMode::Set:
        return "set";
    }
    return "?";
}

// Equality is for ints only: Equals fits an Int but not a Float, which can only be compared with
// Greater or Less.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Bool:
        return mode == AnimatorConditionMode::True || mode == AnimatorConditionMode::False;
    case AnimatorParameterType::Float:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    case AnimatorParameterType::Int:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
               mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
    case AnimatorParameterType::Trigger:
        return mode == AnimatorConditionMode::Set;
    }
    return false;
}

} // namespace Engine
