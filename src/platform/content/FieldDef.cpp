/*
 * Builds field definitions and reads authored values against them. The factories pair each type
 * with a default of the matching FieldValue alternative; ReadValue then branches on the type,
 * recursing through Element for arrays and through ReadFields for objects. An absent or refused
 * value yields the field's default, so callers get a complete result and must look at the reader's
 * errors to learn whether the content was acceptable.
 */
#include "platform/content/FieldDef.h"

#include <utility>

namespace Engine {
namespace {

FieldDef Make(std::string name, FieldType type, FieldValue def) {
    FieldDef field;
    field.Name = std::move(name);
    field.Type = type;
    field.Default = std::move(def);
    return field;
}

} // namespace

std::string_view FieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Bool:
        return "bool";
    case FieldType::Int:
        return "int";
    case FieldType::Float:
        return "float";
    case FieldType::String:
        return "string";
    case FieldType::Enum:
        return "enum";
    case FieldType::Vec2:
        return "vec2";
    case FieldType::Vec3:
        return "vec3";
    case FieldType::Color:
        return "color";
    case FieldType::Asset:
        return "asset address";
    case FieldType::Path:
        return "object path";
    case FieldType::Array:
        return "array";
    case FieldType::Object:
        return "object";
    }
    // Reached only for a number outside the enumerators. The switch has no default case, so
    // compilers can warn when a new type is left out.
    return "unknown";
}

FieldDef FieldDef::Bool(std::string name, bool def) {
    return Make(std::move(name), FieldType::Bool, def);
}

FieldDef FieldDef::Int(std::string name, int64_t def, int64_t min, int64_t max) {
    RAMPART_ASSERT(min <= def && def <= max, "FieldDef::Int: the default lies outside the range");
    FieldDef field = Make(std::move(name), FieldType::Int, def);
    field.IntMin = min;
    field.IntMax = max;
    return field;
}

FieldDef FieldDef::Float(std::string name, double def, double min, double max) {
    RAMPART_ASSERT(min <= def && def <= max, "FieldDef::Float: the default lies outside the range");
    // Float fields end up in float members: keep the default at the precision a read value has.
    FieldDef field = Make(std::move(name), FieldType::Float, static_cast<double>(static_cast<float>(def)));
    // The bounds keep the double precision they were given, unlike the default: 0.1 is stored
    // there as 0.10000000149011612.
    field.FloatMin = min;
    field.FloatMax = max;
    return field;
}

FieldDef FieldDef::String(std::string name, std::string def) {
    return Make(std::move(name), FieldType::String, std::move(def));
}

FieldDef FieldDef::Enum(std::string name, std::vector<EnumOption> options, int def) {
    bool known = false;
    // An empty option list leaves `known` false, so an enum needs at least one option, the default
    // among them. This has to run before the options are moved into the field.
    for (const EnumOption& o : options) known = known || o.Value == def;
    RAMPART_ASSERT(known, "FieldDef::Enum: the default is not one of the options");
    // The widening selects the int64_t alternative of FieldValue, which is also what ReadValue
    // returns for an enum.
    FieldDef field = Make(std::move(name), FieldType::Enum, int64_t{def});
    field.Options = std::move(options);
    return field;
}

FieldDef FieldDef::Vec2(std::string name, glm::vec2 def) {
    return Make(std::move(name), FieldType::Vec2, def);
}

FieldDef FieldDef::Vec3(std::string name, glm::vec3 def) {
    return Make(std::move(name), FieldType::Vec3, def);
}

FieldDef FieldDef::Color(std::string name, glm::vec4 def) {
    return Make(std::move(name), FieldType::Color, def);
}

FieldDef FieldDef::Asset(std::string name) {
    return Make(std::move(name), FieldType::Asset, AssetAddress{});
}

FieldDef FieldDef::Path(std::string name) {
    return Make(std::move(name), FieldType::Path, ObjectPath{});
}

FieldDef FieldDef::Array(std::string name, FieldDef element) {
    FieldDef field = Make(std::move(name), FieldType::Array, FieldValueList{});
    // Held by pointer because a FieldDef cannot contain itself by value; copies of the array field
    // share this one constant element definition.
    field.Element = std::make_shared<const FieldDef>(std::move(element));
    return field;
}

FieldDef FieldDef::Object(std::string name, std::vector<FieldDef> fields) {
    // Members are looked up and stored by name, so two fields with one name would read the same
    // member twice.
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = i + 1; j < fields.size(); ++j)
            RAMPART_ASSERT(fields[i].Name != fields[j].Name, "FieldDef::Object: two fields share a name");
    // The default is built from `fields` before the next line moves them away. It nests the
    // default of each member, required ones included.
    FieldDef field = Make(std::move(name), FieldType::Object, DefaultFields(fields));
    field.Fields = std::move(fields);
    return field;
}

// Works on a temporary, as in FieldDef::Bool("x", true).MakeRequired(), and moves it on; a named
// definition needs std::move first.
FieldDef FieldDef::MakeRequired() && {
    Required = true;
    return std::move(*this);
}

// Concerns arrays that are authored: for an absent one ReadValue returns the empty default before
// the element count is looked at, so MakeRequired is what demands its presence.
FieldDef FieldDef::MakeNonEmpty() && {
    RAMPART_ASSERT(Type == FieldType::Array, "FieldDef::MakeNonEmpty: only arrays have elements");
    NonEmpty = true;
    return std::move(*this);
}

FieldValue ReadValue(const ValueReader& value, const FieldDef& field) {
    // Absence is no error at this point; for a required field, ReadField has asked the reader
    // through Required beforehand.
    if (!value.Present()) return field.Default;
    switch (field.Type) {
    case FieldType::Bool:
        if (auto v = value.Bool()) return *v;
        break;
    case FieldType::Int:
        if (auto v = value.Int<int64_t>(field.IntMin, field.IntMax)) return *v;
        break;
    case FieldType::Float:
        // The limits are narrowed to float to match the precision of the value being read, and the
        // result is widened again because FieldValue holds float fields as double.
        if (auto v = value.Float(static_cast<float>(field.FloatMin), static_cast<float>(field.FloatMax)))
            return static_cast<double>(*v);
        break;
    case FieldType::String:
        if (auto v = value.String()) return std::move(*v);
        break;
    case FieldType::Enum:
        if (auto v = value.Enum(field.Options)) return int64_t{*v};
        break;
    case FieldType::Vec2:
        if (auto v = value.Vec2()) return *v;
        break;
    case FieldType::Vec3:
        if (auto v = value.Vec3()) return *v;
        break;
    case FieldType::Color:
        if (auto v = value.Color()) return *v;
        break;
    case FieldType::Asset:
        if (auto v = value.Asset()) return std::move(*v);
        break;
    case FieldType::Path:
        if (auto v = value.Path()) return std::move(*v);
        break;
    case FieldType::Array: {
        RAMPART_ASSERT(field.Element != nullptr, "FieldDef: an array field needs an element field");
        // A refused element still adds an entry, the element's default, so the others keep their
        // positions: with an element default of 5, [1, "x", 3] becomes [1, 5, 3].
        FieldValueList list;
        for (const ValueReader& element :
             value.Array(field.NonEmpty ? ElementCount::AtLeastOne : ElementCount::Any))
            list.push_back(ReadValue(element, *field.Element));
        return list;
    }
    case FieldType::Object: {
        ObjectReader object = value.Object();
        // Anything but an object ends in the default below. Inside an object, a refused member
        // falls back to its own default while the others keep their authored values.
        if (!object.Present()) break;
        FieldValueMap map = ReadFields(object, field.Fields);
        object.Finish();
        return map;
    }
    }
    return field.Default;
}

FieldValue ReadField(ObjectReader& object, const FieldDef& field) {
    return ReadValue(field.Required ? object.Required(field.Name) : object.Field(field.Name), field);
}

// Entries follow the order of the definitions, not of the document, one per field, so the result
// lines up index by index with `fields`.
FieldValueMap ReadFields(ObjectReader& object, std::span<const FieldDef> fields) {
    FieldValueMap values;
    values.reserve(fields.size());
    for (const FieldDef& field : fields) values.push_back({field.Name, ReadField(object, field)});
    return values;
}

// Gives the same names in the same order as ReadFields, so an object left at its default has the
// shape of one that was read.
FieldValueMap DefaultFields(std::span<const FieldDef> fields) {
    FieldValueMap values;
    values.reserve(fields.size());
    for (const FieldDef& field : fields) values.push_back({field.Name, field.Default});
    return values;
}

} // namespace Engine
