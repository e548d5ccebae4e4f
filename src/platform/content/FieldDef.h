#pragma once
// Field definitions: an object's authored fields described as data (name, type, default, required and
// the type's constraints), read in one call with ReadFields. Every component type lists its
// authored fields this way, so one list drives reading, error messages and defaults:
//
//     const std::vector<FieldDef> fields = {
//         FieldDef::Int("MaxHealth", 100, 1, 100000).MakeRequired(),
//         FieldDef::Float("Speed", 2.0, 0.0),
//         FieldDef::Enum("Kind", {{"Walker", 0}, {"Climber", 1}}, 0),
//         FieldDef::Path("Head"),
//     };
//     FieldValueMap values = ReadFields(reader, fields);
//
// Limitations: an array's elements share one definition; Float fields hold float precision (they end
// up in float members); a required field's default is only used while the document is being refused.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentReader.h"
#include "platform/content/FieldValue.h"

namespace Engine {

enum class FieldType { Bool, Int, Float, String, Enum, Vec2, Vec3, Color, Asset, Path, Array, Object };

// The type's name as shown to content authors ("int", "vec3", "asset address", ...).
std::string_view FieldTypeName(FieldType type);

struct FieldDef {
    std::string Name;
    FieldType Type = FieldType::Bool;
    bool Required = false;
    FieldValue Default; // used when the field is absent
    int64_t IntMin = std::numeric_limits<int32_t>::min();
    int64_t IntMax = std::numeric_limits<int32_t>::max();
    double FloatMin = -std::numeric_limits<float>::max();
    double FloatMax = std::numeric_limits<float>::max();
    std::vector<EnumOption> Options;         // Enum
    bool NonEmpty = false;                   // Array: at least one element
    std::shared_ptr<const FieldDef> Element; // Array: the definition of every element (its name unused)
    std::vector<FieldDef> Fields;            // Object: the nested fields

    // true / false.
    static FieldDef Bool(std::string name, bool def = false);
    // An integer in [min, max]; int32 range unless narrowed.
    static FieldDef Int(std::string name, int64_t def = 0, int64_t min = std::numeric_limits<int32_t>::min(),
                        int64_t max = std::numeric_limits<int32_t>::max());
    // A finite number in [min, max]; float range unless narrowed.
    static FieldDef Float(std::string name, double def = 0.0, double min = -std::numeric_limits<float>::max(),
                          double max = std::numeric_limits<float>::max());
    // Any string.
    static FieldDef String(std::string name, std::string def = {});
    // One of `options`, by name or number; read as its number.
    static FieldDef Enum(std::string name, std::vector<EnumOption> options, int def);
    // [x, y] or {x, y}.
    static FieldDef Vec2(std::string name, glm::vec2 def = glm::vec2(0.0f));
    // [x, y, z] or {x, y, z}.
    static FieldDef Vec3(std::string name, glm::vec3 def = glm::vec3(0.0f));
    // RGB(A) in [0, 1]; opaque white unless given.
    static FieldDef Color(std::string name, glm::vec4 def = glm::vec4(1.0f));
    // An asset address (another template, a configuration asset, a sound...); absent = none.
    static FieldDef Asset(std::string name);
    // A relative object path inside the same template ("Body/Head"); absent = none.
    static FieldDef Path(std::string name);
    // An array whose elements all follow `element`; absent = empty.
    static FieldDef Array(std::string name, FieldDef element);
    // A nested object with its own fields (unknown ones reported); absent = all defaults.
    static FieldDef Object(std::string name, std::vector<FieldDef> fields);

    // The same definition, marked required.
    FieldDef MakeRequired() &&;
    // The same array definition, needing at least one element.
    FieldDef MakeNonEmpty() &&;
};

// Reads one value as `field` describes it; on any error (recorded) the field's default comes back.
FieldValue ReadValue(const ValueReader& value, const FieldDef& field);
// Reads the field `field.Name` of an object (missing: the default, or an error when required).
FieldValue ReadField(ObjectReader& object, const FieldDef& field);
// Reads every listed field, in list order. Does not Finish the reader, so a caller can read
// fields of its own (a component's "type") before unknown fields are reported.
FieldValueMap ReadFields(ObjectReader& object, std::span<const FieldDef> fields);
// The defaults of every listed field, as ReadFields would return them for an empty object.
FieldValueMap DefaultFields(std::span<const FieldDef> fields);

} // namespace Engine
