/*
 * Reads an array of step objects into TweenStep values, accepting the whole list or none of it.
 * ReadTweenSteps hands each element to ReadStep, which reads the type first, since that decides
 * which other members are required or allowed. After that, a failed read only marks the step as
 * bad and reading goes on, so one pass can report several problems. The lookups of types and eases
 * share one message builder, which lists the known names and may suggest a near one.
 */
#include "platform/tween/TweenStepReader.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/content/NameSuggestion.h"

namespace Engine {
namespace {

struct TypeName {
    std::string_view Name;
    TweenStepType Type;
};

// Entries follow the order of TweenStepType, because ReadStep indexes this table by the enum value
// to name a step in its errors: PunchScale is 6 and finds "punchScale". A new type must take the
// same place in both, and the array size of 7 must grow with it.
constexpr std::array<TypeName, 7> kTypes = {{
    {"move", TweenStepType::Move},
    {"localMove", TweenStepType::LocalMove},
    {"rotate", TweenStepType::Rotate},
    {"localRotate", TweenStepType::LocalRotate},
    {"scale", TweenStepType::Scale},
    {"punchPosition", TweenStepType::PunchPosition},
    {"punchScale", TweenStepType::PunchScale},
}};

const std::vector<EnumOption>& RotateModes() {
    static const std::vector<EnumOption> modes = {
        {"Fast", static_cast<int>(RotateMode::Fast)},
        {"FastBeyond360", static_cast<int>(RotateMode::FastBeyond360)},
        {"LocalAxisAdd", static_cast<int>(RotateMode::LocalAxisAdd)}};
    return modes;
}

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// "unknown X "name" (did you mean "near"?; one of a, b, c)".
std::string Unknown(const char* what, std::string_view name, const std::vector<std::string_view>& known) {
    std::string message = std::string("unknown ") + what + " " + Quote(name);
    const std::string near = NearestName(name, known);
    std::string list;
    for (std::string_view option : known) list += (list.empty() ? "" : ", ") + std::string(option);
    // Without a near name only the list remains, as in: unknown ease "x" (known: a, b).
    return message + " (" + (near.empty() ? "" : "did you mean " + Quote(near) + "? ") + "known: " + list +
           ")";
}

std::optional<TweenStepType> ReadType(const ValueReader& value) {
    const std::optional<std::string> name = value.String();
    if (!name) return std::nullopt;
    std::vector<std::string_view> known;
    for (const TypeName& entry : kTypes) {
        if (entry.Name == *name) return entry.Type;
        // Names passed over are collected on the way, so after a miss the list holds the whole
        // table.
        known.push_back(entry.Name);
    }
    value.Error(Unknown("step type", *name, known));
    return std::nullopt;
}

std::optional<Ease> ReadEase(const ValueReader& value) {
    const std::optional<std::string> name = value.String();
    if (!name) return std::nullopt;
    if (std::optional<Ease> ease = ParseEase(*name)) return ease;
    std::vector<std::string_view> known;
    for (int i = 0; i < kEaseCount; ++i) known.emplace_back(ToString(static_cast<Ease>(i)));
    value.Error(Unknown("ease", *name, known));
    return std::nullopt;
}

bool IsPunch(TweenStepType type) {
    return type == TweenStepType::PunchPosition || type == TweenStepType::PunchScale;
}

bool IsRotation(TweenStepType type) {
    return type == TweenStepType::Rotate || type == TweenStepType::LocalRotate;
}

// One step; nothing when anything in it was wrong (every problem recorded).
std::optional<TweenStep> ReadStep(const ValueReader& element) {
    ObjectReader object = element.Object();
    if (!object.Present()) return std::nullopt;
    bool ok = true;
    // Passes the read through and clears ok when it holds no value. It tests presence, not the
    // value itself, so a duration of 0 or a relative of false still counts as a good read.
    const auto check = [&ok](auto read) {
        if (!read) ok = false;
        return read;
    };
    TweenStep step;
    const std::optional<TweenStepType> type = ReadType(object.Required("type"));
    if (!type) {
        object.Abandon(); // without a type its other members cannot be judged
        return std::nullopt;
    }
    step.Type = *type;
    if (auto duration = check(object.Required("duration").Float(0.0f, 3600.0f))) step.Duration = *duration;
    if (object.Has("delay"))
        if (auto delay = check(object.Field("delay").Float(0.0f, 3600.0f))) step.Delay = *delay;

    // Collects the member names that fit this type as the branches below run; the loop after them
    // refuses the rest, so "ease" on a punch or "mode" on a move is an unknown field.
    std::vector<std::string_view> allowed = {"type", "duration", "delay"};
    if (IsPunch(step.Type)) {
        allowed.insert(allowed.end(), {"punch", "vibrato", "elasticity"});
        if (auto punch = check(object.Required("punch").Vec3())) step.Value = *punch;
        if (object.Has("vibrato"))
            if (auto vibrato = check(object.Field("vibrato").Int<int>(1, 100))) step.Vibrato = *vibrato;
        if (object.Has("elasticity"))
            if (auto elasticity = check(object.Field("elasticity").Float(0.0f, 1.0f)))
                step.Elasticity = *elasticity;
    } else {
        allowed.insert(allowed.end(), {"to", "ease", "relative"});
        if (auto to = check(object.Required("to").Vec3())) step.Value = *to;
        if (object.Has("ease"))
            if (auto ease = check(ReadEase(object.Field("ease")))) step.Curve = *ease;
        if (object.Has("relative"))
            if (auto relative = check(object.Field("relative").Bool())) step.Relative = *relative;
        if (IsRotation(step.Type)) {
            allowed.push_back("mode");
            if (object.Has("mode"))
                if (auto mode = check(object.Field("mode").Enum(RotateModes())))
                    step.Mode = static_cast<RotateMode>(*mode);
        }
    }
    // Unknown members are checked here rather than by the reader, so that they refuse the list too.
    for (const auto& [key, member] : object.Entries()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string message = "unknown field " + Quote(key) + " for a " +
                              Quote(kTypes[static_cast<std::size_t>(step.Type)].Name) + " step";
        const std::string near = NearestName(key, allowed);
        if (!near.empty()) message += " (did you mean " + Quote(near) + "?)";
        member.Error(message);
        ok = false;
    }
    // The loop above has already reported unknown members, so the reader's own check is dropped.
    object.Abandon();
    if (!ok) return std::nullopt;
    return step;
}

} // namespace

std::optional<std::vector<TweenStep>> ReadTweenSteps(const ValueReader& value) {
    // A missing value gives an empty list, which is a success; nullopt is kept for errors, so
    // callers must tell the two apart.
    if (!value.Present()) return std::vector<TweenStep>{};
    if (!value.Json()->is_array()) {
        value.Error("expected an array of tween steps {\"type\", \"duration\", ...}, got " +
                    DescribeJson(*value.Json()));
        return std::nullopt;
    }
    std::vector<TweenStep> steps;
    bool ok = true;
    // Goes on after a bad step so that later ones are reported too: with the second of three bad,
    // all three are read and nullopt is returned.
    for (const ValueReader& element : value.Array()) {
        if (std::optional<TweenStep> step = ReadStep(element))
            steps.push_back(*step);
        else
            ok = false;
    }
    if (!ok) return std::nullopt;
    return steps;
}

} // namespace Engine
