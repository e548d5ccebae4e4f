/*
 * Turns an animator document into a definition, going from parameters to layers and, within a
 * layer, from states to the default state and the transitions, so that names are looked up in
 * lists that are already complete. A refused item is reported into the shared error list and
 * reading goes on, so one pass can find many problems. The definition is given out only when the
 * error count has not moved. Where possible, a refused declaration leaves its name behind, so that
 * one mistake is not reported again at its uses.
 */
#include "platform/anim/AnimatorControllerReader.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "platform/content/StrictJson.h"

namespace Engine {
namespace {

// The readers cast the matched entry's number straight back to the enumeration, so each value here
// must come from that same enumeration.
const EnumOption kParameterTypes[] = {
    {"bool", static_cast<int>(AnimatorParameterType::Bool)},
    {"float", static_cast<int>(AnimatorParameterType::Float)},
    {"int", static_cast<int>(AnimatorParameterType::Int)},
    {"trigger", static_cast<int>(AnimatorParameterType::Trigger)},
};

// Also walked in this order when a refusal lists the modes that fit: an int parameter gets
// greater, less, equals, notEqual.
const EnumOption kConditionModes[] = {
    {"true", static_cast<int>(AnimatorConditionMode::True)},
    {"false", static_cast<int>(AnimatorConditionMode::False)},
    {"greater", static_cast<int>(AnimatorConditionMode::Greater)},
    {"less", static_cast<int>(AnimatorConditionMode::Less)},
    {"equals", static_cast<int>(AnimatorConditionMode::Equals)},
    {"notEqual", static_cast<int>(AnimatorConditionMode::NotEqual)},
    {"set", static_cast<int>(AnimatorConditionMode::Set)},
};

constexpr float kMinLength = 0.001f;    // seconds; shorter clips would loop thousands of times a frame
constexpr float kMaxSeconds = 3600.0f;  // lengths and cross-fades
constexpr float kMaxSpeed = 1000.0f;    // state playback rates
constexpr float kMaxExitTime = 1000.0f; // normalised; beyond one pass means "after that many loops"

// Names already taken in one list, with the pointer where each was first given.
class NameSet {
public:
    // Keeps the pointer and not a copy, so the text must outlive the set; the callers pass
    // literals.
    NameSet(const char* what) : _what(what) {}
    // Reads a required, non-empty, unique name; nothing (after an error) otherwise.
    std::optional<std::string> Take(ObjectReader& object) {
        ValueReader value = object.Required("name");
        std::optional<std::string> name = value.String();
        if (!name) return std::nullopt;
        if (name->empty()) {
            value.Error(std::string("a ") + _what + " name must not be empty");
            return std::nullopt;
        }
        if (auto it = _seen.find(*name); it != _seen.end()) {
            value.Error(std::string("duplicate ") + _what + " name \"" + *name + "\" (first given at " +
                        it->second + ")");
            return std::nullopt;
        }
        // Recorded even if the caller then drops the item for another reason, so a second use of
        // the name still counts as a duplicate.
        _seen.emplace(*name, value.Pointer());
        return name;
    }

private:
    const char* _what;
    std::map<std::string, std::string, std::less<>> _seen;
};

// "Idle, Run, Attack" for messages that list what would have been accepted.
template <class T> std::string ListNames(const std::vector<T>& items) {
    std::string list;
    for (const T& item : items) {
        if (!list.empty()) list += ", ";
        list += "\"" + item.Name + "\"";
    }
    // An empty list gives the word none without quotes, so it cannot be taken for a name.
    return list.empty() ? "none" : list;
}

// The pointer leads into the given list and holds only while that list is neither changed nor
// moved from.
const AnimatorParameterDef* FindParameter(const std::vector<AnimatorParameterDef>& parameters,
                                          std::string_view name) {
    for (const AnimatorParameterDef& parameter : parameters) {
        if (parameter.Name == name) return &parameter;
    }
    return nullptr;
}

bool HasState(const AnimatorLayerDef& layer, std::string_view name) {
    for (const AnimatorStateDef& state : layer.States) {
        if (state.Name == name) return true;
    }
    return false;
}

// A state name given at `value`, checked against the layer's states.
std::optional<std::string> ReadStateName(const ValueReader& value, const AnimatorLayerDef& layer,
                                         bool allowAny) {
    std::optional<std::string> name = value.String();
    if (!name) return std::nullopt;
    // Tested before the layer's states, because "*" is refused as a state name and would not be
    // found there. Where it is not allowed, it falls through and is reported as an unknown state.
    if (allowAny && *name == AnyStateName) return name;
    if (!HasState(layer, *name)) {
        value.Error("unknown state \"" + *name + "\" (states of layer \"" + layer.Name +
                    "\": " + ListNames(layer.States) + (allowAny ? "; \"*\" means any state)" : ")"));
        return std::nullopt;
    }
    return name;
}

// What the layers may refer to. A parameter whose type was refused is remembered by name only, so
// conditions naming it are not reported a second time.
struct Parameters {
    std::vector<AnimatorParameterDef> List;
    // A name cannot be in both lists: only its first declaration gets past NameSet, and that one
    // either has a usable type or has not.
    std::vector<std::string> Refused;

    bool IsRefused(std::string_view name) const {
        for (const std::string& refused : Refused) {
            if (refused == name) return true;
        }
        return false;
    }
};

// A wrong default is reported, but the parameter is still listed with 0, so that conditions and
// states naming it raise no further errors.
Parameters ReadParameters(ObjectReader& root) {
    Parameters result;
    std::vector<AnimatorParameterDef>& parameters = result.List;
    NameSet names("parameter");
    for (const ValueReader& value : root.Field("parameters").Array()) {
        ObjectReader object = value.Object();
        if (!object.Present()) continue;
        std::optional<std::string> name = names.Take(object);
        // Name, type and default are all asked for before any is judged, so an entry with a bad
        // name and a bad type gives both errors.
        std::optional<int> type = object.Required("type").Enum(kParameterTypes);
        ValueReader def = object.Field("default");
        // A duplicate with a bad type is not noted, because its name is already empty here; the
        // first declaration stays the one that counts.
        if (name && !type) result.Refused.push_back(*name);
        if (!name || !type) continue;
        AnimatorParameterDef parameter;
        parameter.Name = *name;
        parameter.Type = static_cast<AnimatorParameterType>(*type);
        if (def.Present()) {
            switch (parameter.Type) {
            case AnimatorParameterType::Bool:
                if (auto v = def.Bool()) parameter.Default = *v ? 1.0 : 0.0;
                break;
            case AnimatorParameterType::Float:
                if (auto v = def.Float()) parameter.Default = *v;
                break;
            case AnimatorParameterType::Int:
                if (auto v = def.Int<int>()) parameter.Default = *v;
                break;
            case AnimatorParameterType::Trigger:
                def.Error("a trigger parameter has no default (it starts unset)");
                break;
            }
        }
        parameters.push_back(std::move(parameter));
    }
    return result;
}

// Gives the events in document order, not sorted by time, and leaves out an entry without a usable
// time or method.
std::vector<AnimationEventDef> ReadEvents(ObjectReader& state) {
    std::vector<AnimationEventDef> events;
    for (const ValueReader& value : state.Field("events").Array()) {
        ObjectReader object = value.Object();
        if (!object.Present()) continue;
        std::optional<float> time = object.Required("time").Float(0.0f, 1.0f);
        ValueReader methodValue = object.Required("method");
        const std::string method = methodValue.String().value_or("");
        // A missing or non-string method also ends up as empty text. The type test keeps this
        // message for a string that was really written empty.
        if (methodValue.Present() && methodValue.Json()->is_string() && method.empty()) {
            methodValue.Error("a clip event needs a method name");
        }
        if (time && !method.empty()) events.push_back({*time, method});
    }
    return events;
}

// An unusable speed falls back to 1 and an unusable speed parameter to none, and the state is
// still listed. Only a state without a usable name is dropped.
void ReadStates(ObjectReader& layerObject, const Parameters& parameters, AnimatorLayerDef& layer) {
    NameSet names("state");
    for (const ValueReader& value : layerObject.Required("states").Array(ElementCount::AtLeastOne)) {
        ObjectReader object = value.Object();
        if (!object.Present()) continue;
        // Fetched apart from Take, which hands back only the text, so that the "*" refusal below
        // can point at the field.
        ValueReader nameValue = object.Field("name");
        std::optional<std::string> name = names.Take(object);
        if (name && *name == AnyStateName) {
            nameValue.Error("\"*\" means any state in transitions and cannot name a state");
            // Cleared instead of leaving the loop at once, so that the state's other fields are
            // still checked before it is dropped.
            name.reset();
        }
        AnimatorStateDef state;
        std::optional<float> length = object.Required("length").Float(kMinLength, kMaxSeconds);
        state.Loop = object.Field("loop").Bool().value_or(false);
        state.Speed = object.Field("speed").Float(0.0f, kMaxSpeed).value_or(1.0f);
        ValueReader speedParameter = object.Field("speedParameter");
        if (std::optional<std::string> parameterName = speedParameter.String()) {
            const AnimatorParameterDef* parameter = FindParameter(parameters.List, *parameterName);
            // Tested before the lookup result is judged: a refused parameter is not in the list
            // and would otherwise be called missing.
            if (parameters.IsRefused(*parameterName)) {
                // already reported where the parameter is declared
            } else if (!parameter || parameter->Type != AnimatorParameterType::Float) {
                speedParameter.Error("expected the name of a float parameter, got \"" + *parameterName +
                                     "\"" +
                                     (parameter ? std::string(" (a ") + ToString(parameter->Type) + ")"
                                                : " (no such parameter)"));
            } else {
                state.SpeedParameter = *parameterName;
            }
        }
        state.Events = ReadEvents(object);
        if (!name) continue;
        // A state with a refused length is still listed (the document is refused anyway), so that
        // transitions naming it are not reported as well.
        state.Name = *name;
        state.Length = length.value_or(1.0f);
        layer.States.push_back(std::move(state));
    }
}

// A condition; nothing when it was refused (reported) or names a refused parameter (not reported again).
std::optional<AnimatorConditionDef> ReadCondition(const ValueReader& value, const Parameters& parameters) {
    // The parameter is settled first, then the mode, then the value, since the parameter's type
    // decides which modes fit and whether a value is needed. With Run a float, {"parameter":
    // "Run", "mode": "greater", "value": 2} gives Greater with a Threshold of 2.
    ObjectReader object = value.Object();
    if (!object.Present()) return std::nullopt;
    ValueReader parameterValue = object.Required("parameter");
    ValueReader modeValue = object.Field("mode");
    ValueReader threshold = object.Field("value");
    std::optional<std::string> parameterName = parameterValue.String();
    // An absent mode and an unknown word both leave this empty; modeValue.Present() tells them
    // apart below.
    std::optional<int> mode = modeValue.Enum(kConditionModes);
    if (!parameterName || parameters.IsRefused(*parameterName)) return std::nullopt;
    const AnimatorParameterDef* parameter = FindParameter(parameters.List, *parameterName);
    if (!parameter) {
        parameterValue.Error("unknown parameter \"" + *parameterName +
                             "\" (parameters: " + ListNames(parameters.List) + ")");
        return std::nullopt;
    }
    AnimatorConditionDef condition;
    condition.Parameter = *parameterName;
    // Only a trigger can do without a mode, because Set is the one mode that fits it. A bool must
    // say true or false.
    if (!modeValue.Present()) {
        if (parameter->Type != AnimatorParameterType::Trigger) {
            value.Error(std::string("missing required field \"mode\" (the ") + ToString(parameter->Type) +
                        " parameter \"" + *parameterName + "\" needs one)");
            return std::nullopt;
        }
        condition.Mode = AnimatorConditionMode::Set;
    } else if (!mode) {
        return std::nullopt;
    } else {
        condition.Mode = static_cast<AnimatorConditionMode>(*mode);
        if (!ModeFits(condition.Mode, parameter->Type)) {
            // Built with the same ModeFits test that refused the mode, so the hint agrees with
            // what is accepted: "equals" on a float parameter ends in "(use greater, less)".
            std::string fitting;
            for (const EnumOption& option : kConditionModes) {
                if (!ModeFits(static_cast<AnimatorConditionMode>(option.Value), parameter->Type)) continue;
                fitting += (fitting.empty() ? "" : ", ") + option.Name;
            }
            modeValue.Error(std::string("mode \"") + ToString(condition.Mode) + "\" does not fit the " +
                            ToString(parameter->Type) + " parameter \"" + *parameterName + "\" (use " +
                            fitting + ")");
            return std::nullopt;
        }
    }
    const bool compares =
        parameter->Type == AnimatorParameterType::Float || parameter->Type == AnimatorParameterType::Int;
    // Bools and triggers are tested by their mode alone, so a value written for them is refused
    // instead of being silently ignored.
    if (!compares) {
        if (threshold.Present()) {
            threshold.Error(std::string("a \"") + ToString(condition.Mode) + "\" condition takes no value");
            return std::nullopt;
        }
        return condition;
    }
    if (!threshold.Present()) {
        value.Error(std::string("missing required field \"value\" (a \"") + ToString(condition.Mode) +
                    "\" condition compares with it)");
        return std::nullopt;
    }
    // The number is read by the parameter's own type, then widened to the double that Threshold
    // holds.
    if (parameter->Type == AnimatorParameterType::Int) {
        std::optional<int> v = threshold.Int<int>();
        if (!v) return std::nullopt;
        condition.Threshold = *v;
    } else {
        std::optional<float> v = threshold.Float();
        if (!v) return std::nullopt;
        condition.Threshold = *v;
    }
    return condition;
}

// Keeps the document's order, because transitions are checked in that order. One faulty part drops
// the whole transition, but its other parts are still read for errors.
void ReadTransitions(ObjectReader& layerObject, const Parameters& parameters, AnimatorLayerDef& layer) {
    for (const ValueReader& value : layerObject.Field("transitions").Array()) {
        ObjectReader object = value.Object();
        if (!object.Present()) continue;
        AnimatorTransitionDef transition;
        // Both ends are looked up before either is judged, so two unknown names give two errors.
        // Only the source may be "*".
        std::optional<std::string> from = ReadStateName(object.Required("from"), layer, true);
        std::optional<std::string> to = ReadStateName(object.Required("to"), layer, false);
        bool conditionsOk = true;
        for (const ValueReader& conditionValue : object.Field("conditions").Array()) {
            std::optional<AnimatorConditionDef> condition = ReadCondition(conditionValue, parameters);
            if (condition) {
                transition.Conditions.push_back(std::move(*condition));
            } else {
                // Leaving out just the refused condition would make a transition that fires more
                // readily than written, so the whole transition is given up.
                conditionsOk = false;
            }
        }
        // Later checks can only turn this from true to false. That is why *from and *to can be
        // read without another test once it still holds at the end.
        bool ok = from && to && conditionsOk;
        ValueReader exitTime = object.Field("exitTime");
        // An exitTime of 0 is not the same as none: it sets HasExitTime and is enough for a
        // transition without conditions.
        if (exitTime.Present()) {
            std::optional<float> v = exitTime.Float(0.0f, kMaxExitTime);
            ok = ok && v.has_value();
            transition.HasExitTime = true;
            transition.ExitTime = v.value_or(1.0f);
        }
        ValueReader duration = object.Field("duration");
        if (duration.Present()) {
            std::optional<float> v = duration.Float(0.0f, kMaxSeconds);
            ok = ok && v.has_value();
            transition.Duration = v.value_or(0.0f);
        }
        ValueReader toSelf = object.Field("canTransitionToSelf");
        if (toSelf.Present()) {
            std::optional<bool> v = toSelf.Bool();
            ok = ok && v.has_value();
            // Even a false is refused for a named source. When `from` itself failed, nothing more
            // is said here, as it is unclear which sort of transition was meant.
            if (v && from && *from != AnyStateName) {
                toSelf.Error("only transitions from any state (\"from\": \"*\") take canTransitionToSelf");
                ok = false;
            }
            transition.CanTransitionToSelf = v.value_or(false);
        }
        // Testing conditionsOk avoids a second error: a lone condition with an unknown parameter
        // leaves Conditions empty, though one was written. An exitTime that is present but refused
        // is left alone in the same way.
        if (!exitTime.Present() && transition.Conditions.empty() && conditionsOk) {
            value.Error("a transition needs conditions or an exitTime (otherwise it would fire every frame)");
            ok = false;
        }
        if (!ok) continue;
        transition.From = *from;
        transition.To = *to;
        layer.Transitions.push_back(std::move(transition));
    }
}

// State names need to be unique only within their layer, since ReadStates starts a new NameSet
// each time; the parameters are shared by all layers.
std::vector<AnimatorLayerDef> ReadLayers(ObjectReader& root, const Parameters& parameters) {
    std::vector<AnimatorLayerDef> layers;
    NameSet names("layer");
    for (const ValueReader& value : root.Required("layers").Array(ElementCount::AtLeastOne)) {
        ObjectReader object = value.Object();
        if (!object.Present()) continue;
        AnimatorLayerDef layer;
        std::optional<std::string> name = names.Take(object);
        // A refused name becomes empty here so that the layer's contents can still be read and
        // reported on; the layer itself is dropped at the end of the pass.
        layer.Name = name.value_or("");
        ReadStates(object, parameters, layer);
        ValueReader defaultState = object.Field("defaultState");
        if (defaultState.Present()) {
            if (std::optional<std::string> state = ReadStateName(defaultState, layer, false)) {
                layer.DefaultState = *state;
            }
        }
        ReadTransitions(object, parameters, layer);
        if (name) layers.push_back(std::move(layer));
    }
    return layers;
}

} // namespace

std::optional<AnimatorControllerDefinition> ReadAnimatorController(ObjectReader& root,
                                                                   ContentErrors& errors) {
    // The list may already hold errors from earlier reading, so success means that it did not
    // grow, not that it is empty. With 3 errors on entry, 3 at the end is a success and 4 is a
    // failure.
    const std::size_t before = errors.Count();
    if (!root.Present()) {
        root.Finish();
        return std::nullopt;
    }
    ValueReader kind = root.Required("kind");
    // Another kind ends the reading at once, as the remaining fields belong to a different sort of
    // document. A kind that is missing or not a string does not stop here: the rest is still read,
    // and the error count refuses the document at the end.
    if (std::optional<std::string> name = kind.String(); name && *name != AnimatorDocumentKind) {
        kind.Error("expected kind \"" + std::string(AnimatorDocumentKind) + "\", got \"" + *name + "\"");
        root.Abandon();
        return std::nullopt;
    }
    AnimatorControllerDefinition definition;
    definition.Name = root.File();
    Parameters parameters = ReadParameters(root);
    definition.Layers = ReadLayers(root, parameters);
    // Moved only after ReadLayers, which looks names up in this list; moved earlier, it would
    // leave every parameter name unknown.
    definition.Parameters = std::move(parameters.List);
    root.Finish();
    // Compared after Finish, so that whatever it reports refuses the document too.
    if (errors.Count() != before) return std::nullopt;
    return definition;
}

std::optional<AnimatorControllerDefinition>
ParseAnimatorController(std::string_view text, const std::string& file, ContentErrors& errors) {
    std::optional<nlohmann::json> json = ParseStrictJson(text, file, ParseLimits{}, errors);
    if (!json) return std::nullopt;
    // The definition owns its strings and lists, so it does not depend on the parsed JSON, which
    // is gone on return.
    ObjectReader root(*json, file, errors);
    return ReadAnimatorController(root, errors);
}

} // namespace Engine
