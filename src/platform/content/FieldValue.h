#pragma once
// A value read through a FieldDef: one of the authored field types, or a list or named set of
// them. This is what a component registry receives for each authored field before it stores the
// value in the component (enums arrive as their number, colors as RGBA, references unresolved).
// Limitations: the As... accessors assert the type; the reader guarantees it matches the definition.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/content/ContentAddress.h"
#include "platform/content/ObjectPath.h"
#include "platform/services/Assert.h"

namespace Engine {

struct FieldValue;
struct NamedFieldValue;
using FieldValueList = std::vector<FieldValue>;
using FieldValueMap = std::vector<NamedFieldValue>; // in the order the fields were defined

using FieldValueStorage =
    std::variant<std::monostate, bool, int64_t, double, std::string, glm::vec2, glm::vec3, glm::vec4,
                 AssetAddress, ObjectPath, FieldValueList, FieldValueMap>;

// Exactly one of the stored types (so an int literal cannot silently become a bool or a double).
template <class T>
concept StoredFieldType =
    !std::is_same_v<std::decay_t<T>, FieldValue> &&
    std::is_constructible_v<FieldValueStorage, std::in_place_type_t<std::decay_t<T>>, T&&>;

struct FieldValue {
    using Storage = FieldValueStorage;

    FieldValue() = default;
    // Holds `value` as its own type.
    template <StoredFieldType T>
    FieldValue(T&& value) : Data(std::in_place_type<std::decay_t<T>>, std::forward<T>(value)) {}

    // True for a default-constructed value (no type).
    bool IsNone() const { return std::holds_alternative<std::monostate>(Data); }
    // The held value as the type its definition reads; each asserts that the value holds that type.
    bool AsBool() const { return As<bool>(); }
    int64_t AsInt() const { return As<int64_t>(); } // integers and enums
    double AsFloat() const { return As<double>(); }
    const std::string& AsString() const { return As<std::string>(); }
    glm::vec2 AsVec2() const { return As<glm::vec2>(); }
    glm::vec3 AsVec3() const { return As<glm::vec3>(); }
    glm::vec4 AsColor() const { return As<glm::vec4>(); }
    const AssetAddress& AsAsset() const { return As<AssetAddress>(); }
    const ObjectPath& AsPath() const { return As<ObjectPath>(); }
    const FieldValueList& AsList() const { return As<FieldValueList>(); }
    const FieldValueMap& AsMap() const { return As<FieldValueMap>(); }
    // The member `name` of a nested object value; asserts that the definition has it.
    const FieldValue& Get(std::string_view name) const;

    Storage Data;

private:
    template <class T> const T& As() const {
        RAMPART_ASSERT(std::holds_alternative<T>(Data), "FieldValue: read as a type it does not hold");
        return std::get<T>(Data);
    }
};

struct NamedFieldValue {
    std::string Name;
    FieldValue Value;
};

// The value named `name` in a map, or nullptr.
inline const FieldValue* FindField(const FieldValueMap& map, std::string_view name) {
    for (const NamedFieldValue& v : map)
        if (v.Name == name) return &v.Value;
    return nullptr;
}

inline const FieldValue& FieldValue::Get(std::string_view name) const {
    const FieldValue* found = FindField(AsMap(), name);
    RAMPART_ASSERT(found != nullptr, "FieldValue::Get: no field of that name");
    return *found;
}

} // namespace Engine
