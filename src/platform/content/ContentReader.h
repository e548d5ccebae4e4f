#pragma once
// Schema-checked reading of a parsed content document. A ValueReader reads one JSON value as a
// given type (bool, integer in a range, finite number, string, enum, vector, color, asset
// address, object path, array, object) and reports a ContentError at the value's pointer when the
// value does not fit. An ObjectReader hands out its members by name, remembers which ones the
// schema asked for and, on Finish (or when it goes away), reports every member nobody read.
//
//     ObjectReader wave = waves[i].Object();
//     int count = wave.Required("count").Int<int>(1, 500).value_or(1);
//     float delay = wave.Field("delay").Float(0.0f).value_or(0.5f);
//
// A missing optional field reads as nothing (use value_or for its default); a value of the wrong
// type reads as nothing too, with an error recorded, so the caller's load must then be refused.
// Limitations: readers point into the document and the error list, which must outlive them.
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/ContentAddress.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/ObjectPath.h"

namespace Engine {

class ObjectReader;

// One named value of an enumeration; content may give either the name or the number.
struct EnumOption {
    std::string Name;
    int Value;
};

enum class ElementCount { Any, AtLeastOne };

// A short description of a JSON value for "got ..." in messages (scalars as written, containers by kind).
std::string DescribeJson(const nlohmann::json& value);

class ValueReader {
public:
    // `value` may be null: the value is absent and every typed read returns nothing, silently.
    ValueReader(const nlohmann::json* value, std::string file, std::string pointer, ContentErrors& errors);

    // True when the value exists in the document.
    bool Present() const { return _value != nullptr; }
    // The JSON value itself (null when absent).
    const nlohmann::json* Json() const { return _value; }
    // The document this value belongs to, as errors name it.
    const std::string& File() const { return _file; }
    // The value's JSON pointer.
    const std::string& Pointer() const { return _pointer; }
    // Records an error at this value's location.
    void Error(std::string message) const;
    // The list errors are recorded in, for checks that report problems below this value (a record's
    // Check function run by a custom field's hook).
    ContentErrors& Errors() const { return *_errors; }

    // true or false.
    std::optional<bool> Bool() const;
    // An integer in [min, max] (inclusive); refuses fractions, exponent forms and out-of-range values.
    template <std::integral T>
    std::optional<T> Int(T min = std::numeric_limits<T>::min(), T max = std::numeric_limits<T>::max()) const {
        static_assert(!std::is_same_v<T, bool>, "ValueReader::Int: read booleans with Bool");
        if constexpr (std::is_signed_v<T>) {
            auto v = SignedIn(min, max);
            return v ? std::optional<T>(static_cast<T>(*v)) : std::nullopt;
        } else {
            auto v = UnsignedIn(min, max);
            return v ? std::optional<T>(static_cast<T>(*v)) : std::nullopt;
        }
    }
    // A finite number in [min, max]; integers are accepted.
    std::optional<double> Double(double min = -std::numeric_limits<double>::max(),
                                 double max = std::numeric_limits<double>::max()) const;
    // A finite number in [min, max] that fits a float.
    std::optional<float> Float(float min = -std::numeric_limits<float>::max(),
                               float max = std::numeric_limits<float>::max()) const;
    // Any string.
    std::optional<std::string> String() const;
    // The value of an option given by name or by number.
    std::optional<int> Enum(std::span<const EnumOption> options) const;
    // [x, y] or {"x": .., "y": ..}.
    std::optional<glm::vec2> Vec2() const;
    // [x, y, z] or {"x": .., "y": .., "z": ..}.
    std::optional<glm::vec3> Vec3() const;
    // [r, g, b], [r, g, b, a] or {"r", "g", "b"[, "a"]}, each in [0, 1]; alpha defaults to 1.
    std::optional<glm::vec4> Color() const;
    // A well-formed asset address (loading it is the caller's business).
    std::optional<AssetAddress> Asset() const;
    // A well-formed address of an object template the caller keeps to load later; recorded as a
    // reference for validation to resolve.
    std::optional<AssetAddress> TemplateAddress() const;
    // A well-formed relative object path, kept as text.
    std::optional<ObjectPath> Path() const;
    // The value as an object; an absent reader (all fields missing) when it is absent or not an object.
    ObjectReader Object() const;
    // The elements of an array; empty when absent or not an array.
    std::vector<ValueReader> Array(ElementCount count = ElementCount::Any) const;

private:
    std::optional<int64_t> SignedIn(int64_t min, int64_t max) const;
    std::optional<uint64_t> UnsignedIn(uint64_t min, uint64_t max) const;
    template <int N> std::optional<glm::vec<N, float>> Vector(const char* const* names) const;
    void Expected(const std::string& what) const;

    const nlohmann::json* _value;
    std::string _file;
    std::string _pointer;
    ContentErrors* _errors;
};

class ObjectReader {
public:
    // Reads `object` (named `file` in errors, found at `pointer`). A value that is not an object is
    // reported and read as an absent object.
    ObjectReader(const nlohmann::json& object, std::string file, ContentErrors& errors,
                 std::string pointer = "");
    // An absent object: every field is missing; nothing is reported.
    static ObjectReader Absent(std::string file, std::string pointer, ContentErrors& errors);

    ObjectReader(ObjectReader&& other) noexcept;
    ObjectReader& operator=(ObjectReader&&) = delete;
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;
    // Reports unknown fields unless Finish already did.
    ~ObjectReader();

    // True when the object exists in the document.
    bool Present() const { return _object != nullptr; }
    // The document this object belongs to, as errors name it.
    const std::string& File() const { return _file; }
    // The object's JSON pointer ("" for the document root).
    const std::string& Pointer() const { return _pointer; }
    // True when the object has a member of that name (does not count as reading it).
    bool Has(std::string_view name) const;
    // The member `name` (absent when missing); marks it as read.
    ValueReader Field(std::string_view name);
    // The member `name`; a missing member is an error.
    ValueReader Required(std::string_view name);
    // Every member, in document order, for objects whose keys are data (a map of levels by name).
    std::vector<std::pair<std::string, ValueReader>> Entries();
    // Reports every member that was not read ("unknown field"). Runs once.
    void Finish();
    // Ends reading without reporting unread members (a document already refused for its kind or
    // type, whose other members cannot be judged).
    void Abandon() { _finished = true; }

private:
    ObjectReader(const nlohmann::json* object, std::string file, std::string pointer, ContentErrors& errors);

    const nlohmann::json* _object;
    std::string _file;
    std::string _pointer;
    ContentErrors* _errors;
    std::set<std::string, std::less<>> _asked; // names the schema asked for, present or not
    bool _finished = false;
};

} // namespace Engine
