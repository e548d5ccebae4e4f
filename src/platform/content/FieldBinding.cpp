/*
 * Turns a field binding into the text that documentation shows for it. DescribeField branches on
 * the role: plain values and rotations have their default rendered from the stored FieldValue,
 * while references and custom fields get fixed words for theirs. The helpers only read the binding
 * and share no state.
 */
#include "platform/content/FieldBinding.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

// Whole numbers without a fraction ("2", not "2.0"), others in the shortest form that reads back.
std::string Number(double d) {
    // The 1e15 bound keeps the cast within long long and sends infinity to the JSON branch; NaN
    // already fails the first comparison. So 60.0 gives "60" and 0.5 gives "0.5".
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return nlohmann::json(d).dump();
}

// `v` must point at `n` consecutive floats; (0, 1.5, 0) gives "[0, 1.5, 0]".
std::string VectorText(const float* v, int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + Number(static_cast<double>(v[i]));
    return out + "]";
}

std::string ValueText(const FieldDef& def, const FieldValue& value) {
    return std::visit(
        [&def](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, int64_t>) {
                // Enums share int64_t with plain integers, so the options tell them apart: a match
                // shows the quoted name, and a definition made by FieldDef::Int, which has no
                // options, falls through to the number.
                for (const EnumOption& o : def.Options)
                    if (o.Value == v) return "\"" + o.Name + "\"";
                return std::to_string(v);
            } else if constexpr (std::is_same_v<V, double>) {
                return Number(v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                // Dumping through JSON adds the quotes and escapes special characters.
                return nlohmann::json(v).dump();
            } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                                 std::is_same_v<V, glm::vec4>) {
                return VectorText(&v[0], static_cast<int>(V::length()));
            } else if constexpr (std::is_same_v<V, FieldValueList>) {
                // Elements are not rendered; the default that FieldDef::Array sets is an empty
                // list.
                return "[]";
            } else {
                return "none";
            }
        },
        value.Data);
}

std::string ValueType(const FieldDef& def) {
    switch (def.Type) {
    case FieldType::Int: {
        // The range is left out only when both ends reach the int32 limits. For 0 to 2147483647
        // the lower end fails the test, so the text is "int in [0, 2147483647]".
        const bool full = def.IntMin <= std::numeric_limits<int32_t>::min() &&
                          def.IntMax >= std::numeric_limits<int32_t>::max();
        if (full) return "int";
        return "int in [" + std::to_string(def.IntMin) + ", " + std::to_string(def.IntMax) + "]";
    }
    case FieldType::Float: {
        const double limit = std::numeric_limits<float>::max();
        if (def.FloatMin <= -limit && def.FloatMax >= limit) return "float";
        return "float in [" + Number(def.FloatMin) + ", " + Number(def.FloatMax) + "]";
    }
    case FieldType::Enum: {
        std::string out = "enum (";
        for (std::size_t i = 0; i < def.Options.size(); ++i) out += (i ? ", " : "") + def.Options[i].Name;
        return out + ")";
    }
    // The remaining types have no range or options to show, so the bare name is enough.
    default:
        return std::string(FieldTypeName(def.Type));
    }
}

std::string ReferenceType(const FieldBinding& binding) {
    // An empty target name leaves no empty parentheses behind; "Health" gives "component reference
    // (Health)".
    const std::string target = binding.TargetName.empty() ? "" : " (" + binding.TargetName + ")";
    switch (binding.Role) {
    case FieldRole::ObjectRef:
        return "object path";
    case FieldRole::ComponentRef:
        return "component reference" + target;
    case FieldRole::AssetRef:
        return "asset address" + target;
    case FieldRole::TemplateRef:
        return "template address";
    case FieldRole::AnyRef:
        return "asset address or component reference" + target;
    default:
        return "reference";
    }
}

} // namespace

FieldInfo DescribeField(const FieldBinding& binding) {
    FieldInfo info;
    info.Name = binding.Def.Name;
    info.Required = binding.Def.Required;
    switch (binding.Role) {
    case FieldRole::Value:
        info.Type = ValueType(binding.Def);
        info.Default = ValueText(binding.Def, binding.Def.Default);
        break;
    case FieldRole::Rotation:
        info.Type = "rotation (Euler degrees)";
        info.Default = ValueText(binding.Def, binding.Def.Default);
        break;
    case FieldRole::Custom:
        info.Type = binding.CustomLabel;
        info.Default = "(custom)";
        break;
    // The five reference roles land here, so the default case of ReferenceType is not reached from
    // this call. A list of object references reads "list of object path" with the default "[]".
    default:
        info.Type = (binding.List ? "list of " : "") + ReferenceType(binding);
        info.Default = binding.List ? "[]" : "none";
        break;
    }
    return info;
}

} // namespace Engine
