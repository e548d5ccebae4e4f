/*
 * Reads JSON values as typed C++ values and records an error at the value's pointer when one does
 * not fit. An ObjectReader hands out a ValueReader per name, and the nested reads (objects,
 * arrays, vectors, colors) build child readers with a longer pointer. The readers share one error
 * list and point into the same document, while file name and pointer text are copied. A null value
 * means absent and passes through the typed reads without an error. Finish, run by the destructor
 * at the latest, compares the object's keys with the names asked for, so every field has to be
 * asked for before then.
 */
#include "platform/content/ContentReader.h"

#include <algorithm>
#include <cmath>

#include "platform/content/JsonPointer.h"
#include "platform/content/NameSuggestion.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// Formats range bounds and non-finite values for messages. Whole numbers below 1e15 print without
// a fraction, so a bound of 1.0 reads `1`; the size test also keeps the cast to long long within
// range. NaN and the infinities are handled first because a JSON dump would write them as `null`.
std::string FormatNumber(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return Json(d).dump();
}

// Vec2 uses the first two names, Vec3 all three.
constexpr const char* XYZ[] = {"x", "y", "z"};

} // namespace

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return value.dump();
    case Json::value_t::number_float: {
        const double d = value.get<double>();
        return std::isfinite(d) ? value.dump() : FormatNumber(d);
    }
    case Json::value_t::string: {
        std::string text = value.get<std::string>();
        const bool cut = text.size() > 40;
        if (cut) text.resize(40);
        // The cut at 40 bytes can split a UTF-8 character; the replace handler then writes a
        // substitute character where the default handler would throw.
        std::string out = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        // Goes in before the closing quote, so a string of 50 letters shows as its first 40
        // followed by `...` inside the quotes.
        if (cut) out.insert(out.size() - 1, "...");
        return out;
    }
    case Json::value_t::array:
        return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size()) + " elements";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

// ---- ValueReader ----

ValueReader::ValueReader(const nlohmann::json* value, std::string file, std::string pointer,
                         ContentErrors& errors)
    : _value(value), _file(std::move(file)), _pointer(std::move(pointer)), _errors(&errors) {}

void ValueReader::Error(std::string message) const {
    _errors->Add(_file, _pointer, std::move(message));
}

// Dereferences the value, so a caller must already have returned for an absent one.
void ValueReader::Expected(const std::string& what) const {
    Error("expected " + what + ", got " + DescribeJson(*_value));
}

std::optional<bool> ValueReader::Bool() const {
    if (!_value) return std::nullopt;
    if (_value->is_boolean()) return _value->get<bool>();
    Expected("true or false");
    return std::nullopt;
}

std::optional<int64_t> ValueReader::SignedIn(int64_t min, int64_t max) const {
    if (!_value) return std::nullopt;
    // The unsigned case must come first, because `is_number_integer` is true for unsigned values
    // too.
    if (_value->is_number_unsigned()) {
        const uint64_t u = _value->get<uint64_t>();
        // The signs of the bounds are tested before they are cast, since a negative bound would
        // turn into a huge unsigned number. For [-5, 10] the value 7 passes: 10 is not negative, 7
        // <= 10, and a minimum below zero needs no comparison. For [-10, -1] the value 3 fails at
        // `max >= 0`.
        if (max >= 0 && u <= static_cast<uint64_t>(max) && (min <= 0 || u >= static_cast<uint64_t>(min)))
            return static_cast<int64_t>(u);
    } else if (_value->is_number_integer()) {
        const int64_t s = _value->get<int64_t>();
        if (s >= min && s <= max) return s;
    }
    Expected("an integer in [" + std::to_string(min) + ", " + std::to_string(max) + "]");
    return std::nullopt;
}

std::optional<uint64_t> ValueReader::UnsignedIn(uint64_t min, uint64_t max) const {
    if (!_value) return std::nullopt;
    // The JSON parser stores integers without a minus sign as unsigned, so -1 is refused here
    // whatever the range, and so is 3.0, which is a float.
    if (_value->is_number_unsigned()) {
        const uint64_t u = _value->get<uint64_t>();
        if (u >= min && u <= max) return u;
    }
    Expected("an integer in [" + std::to_string(min) + ", " + std::to_string(max) + "]");
    return std::nullopt;
}

std::optional<double> ValueReader::Double(double min, double max) const {
    if (!_value) return std::nullopt;
    if (_value->is_number()) {
        const double d = _value->get<double>();
        if (std::isfinite(d) && d >= min && d <= max) return d;
    }
    const double limit = std::numeric_limits<double>::max();
    // With the default bounds the range would print as two enormous numbers, so the message names
    // the requirement instead.
    if (min == -limit && max == limit)
        Expected("a finite number");
    else
        Expected("a number in [" + FormatNumber(min) + ", " + FormatNumber(max) + "]");
    return std::nullopt;
}

std::optional<float> ValueReader::Float(float min, float max) const {
    if (!_value) return std::nullopt;
    if (_value->is_number()) {
        // Compared as a double and narrowed only after it passed: 1e39 is finite as a double but
        // above the largest float, so it is refused here and never reaches the cast.
        const double d = _value->get<double>();
        if (std::isfinite(d) && d >= min && d <= max) return static_cast<float>(d);
    }
    const float limit = std::numeric_limits<float>::max();
    if (min == -limit && max == limit)
        Expected("a finite number in float range");
    else
        Expected("a number in [" + FormatNumber(min) + ", " + FormatNumber(max) + "]");
    return std::nullopt;
}

std::optional<std::string> ValueReader::String() const {
    if (!_value) return std::nullopt;
    if (_value->is_string()) return _value->get<std::string>();
    Expected("a string");
    return std::nullopt;
}

// Matches a name exactly, including case, or an integer against the option values; the first match
// wins. A float such as 2.0 matches nothing. On failure the message lists the options in the form
// `"Name" (1)`.
std::optional<int> ValueReader::Enum(std::span<const EnumOption> options) const {
    if (!_value) return std::nullopt;
    if (_value->is_string()) {
        const std::string& name = _value->get_ref<const std::string&>();
        for (const EnumOption& o : options)
            if (o.Name == name) return o.Value;
    } else if (_value->is_number_integer()) {
        for (const EnumOption& o : options) {
            // An unsigned number is compared as unsigned, and negative options are ruled out
            // first. Without that, an option of -1 would cast to 18446744073709551615 and match
            // that number in a document.
            const bool match = _value->is_number_unsigned()
                                   ? o.Value >= 0 && _value->get<uint64_t>() == static_cast<uint64_t>(o.Value)
                                   : _value->get<int64_t>() == o.Value;
            if (match) return o.Value;
        }
    }
    std::string list;
    for (const EnumOption& o : options) {
        if (!list.empty()) list += ", ";
        list += "\"" + o.Name + "\" (" + std::to_string(o.Value) + ")";
    }
    Expected("one of " + list);
    return std::nullopt;
}

// Reads N floats from an array of exactly N elements or from an object with the given names.
// Reading goes on after a bad component, so one pass reports them all, but a vector is returned
// only when nothing was wrong. `names` must hold at least N entries.
template <int N> std::optional<glm::vec<N, float>> ValueReader::Vector(const char* const* names) const {
    if (!_value) return std::nullopt;
    glm::vec<N, float> out(0.0f);
    const std::size_t errorsBefore = _errors->Count();
    bool ok = true;
    if (_value->is_array() && _value->size() == N) {
        for (int i = 0; i < N; ++i) {
            const ValueReader element(&(*_value)[i], _file, PointerAppend(_pointer, i), *_errors);
            const auto v = element.Float();
            ok = ok && v.has_value();
            if (v) out[i] = *v;
        }
        return ok ? std::optional(out) : std::nullopt;
    }
    if (_value->is_object()) {
        ObjectReader object(*_value, _file, *_errors, _pointer);
        for (int i = 0; i < N; ++i) {
            const auto v = object.Required(names[i]).Float();
            if (v) out[i] = *v;
        }
        // Must run before the count is compared: unknown fields are errors too, and the destructor
        // would report them only after the result had been chosen.
        object.Finish();
        return _errors->Count() == errorsBefore ? std::optional(out) : std::nullopt;
    }
    std::string keys;
    for (int i = 0; i < N; ++i) keys += std::string(i ? ", " : "") + names[i];
    Expected("an array of " + std::to_string(N) + " numbers or an object {" + keys + "}");
    return std::nullopt;
}

std::optional<glm::vec2> ValueReader::Vec2() const {
    return Vector<2>(XYZ);
}

std::optional<glm::vec3> ValueReader::Vec3() const {
    return Vector<3>(XYZ);
}

std::optional<glm::vec4> ValueReader::Color() const {
    if (!_value) return std::nullopt;
    // Alpha starts at 1 and stays so when it is not given: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    glm::vec4 out(0.0f, 0.0f, 0.0f, 1.0f);
    const std::size_t errorsBefore = _errors->Count();
    bool ok = true;
    if (_value->is_array() && (_value->size() == 3 || _value->size() == 4)) {
        for (std::size_t i = 0; i < _value->size(); ++i) {
            const ValueReader element(&(*_value)[i], _file, PointerAppend(_pointer, i), *_errors);
            const auto v = element.Float(0.0f, 1.0f);
            ok = ok && v.has_value();
            if (v) out[static_cast<int>(i)] = *v;
        }
        return ok ? std::optional(out) : std::nullopt;
    }
    if (_value->is_object()) {
        ObjectReader object(*_value, _file, *_errors, _pointer);
        const char* names[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            // Alpha is asked for with Field, so its absence is no error, yet the name counts as
            // known when Finish looks for unknown fields.
            const ValueReader channel = i < 3 ? object.Required(names[i]) : object.Field(names[i]);
            // A missing r, g or b was already reported by Required, so the error count below
            // refuses the color.
            if (!channel.Present()) continue;
            const auto v = channel.Float(0.0f, 1.0f);
            if (v) out[i] = *v;
        }
        object.Finish();
        return _errors->Count() == errorsBefore ? std::optional(out) : std::nullopt;
    }
    Expected("a color: an array of 3 or 4 numbers in [0, 1] or an object {r, g, b, a}");
    return std::nullopt;
}

std::optional<AssetAddress> ValueReader::Asset() const {
    if (!_value) return std::nullopt;
    if (!_value->is_string()) {
        Expected("an asset address");
        return std::nullopt;
    }
    const std::string& address = _value->get_ref<const std::string&>();
    // An empty text means the syntax is fine. Nothing is loaded or looked up here, so a
    // well-formed address may still name no document.
    if (std::string why = AddressSyntaxError(address); !why.empty()) {
        Error("expected an asset address, got " + DescribeJson(*_value) + " (" + why + ")");
        return std::nullopt;
    }
    return AssetAddress{address, _pointer};
}

std::optional<AssetAddress> ValueReader::TemplateAddress() const {
    std::optional<AssetAddress> address = Asset();
    // Only a well-formed address is recorded; a malformed one already has its error from Asset.
    if (address) _errors->AddReference({_file, _pointer, address->Address, "template"});
    return address;
}

std::optional<ObjectPath> ValueReader::Path() const {
    if (!_value) return std::nullopt;
    if (!_value->is_string()) {
        Expected("an object path");
        return std::nullopt;
    }
    const std::string& path = _value->get_ref<const std::string&>();
    if (std::string why = ObjectPathSyntaxError(path); !why.empty()) {
        Error("expected an object path, got " + DescribeJson(*_value) + " (" + why + ")");
        return std::nullopt;
    }
    return ObjectPath{path, _pointer};
}

// A value of the wrong type gives one error and an absent reader, in which Required stays quiet,
// so the mistake does not bring a further error for each field inside.
ObjectReader ValueReader::Object() const {
    if (_value && _value->is_object()) return ObjectReader(*_value, _file, *_errors, _pointer);
    if (_value) Expected("an object");
    return ObjectReader::Absent(_file, _pointer, *_errors);
}

std::vector<ValueReader> ValueReader::Array(ElementCount count) const {
    std::vector<ValueReader> elements;
    if (!_value) return elements;
    if (!_value->is_array()) {
        Expected("an array");
        return elements;
    }
    if (_value->empty() && count == ElementCount::AtLeastOne) {
        Error("expected a non-empty array, got an empty array");
        return elements;
    }
    elements.reserve(_value->size());
    // Each reader points at the element inside the document and carries its index in the pointer,
    // so an error names the exact element.
    for (std::size_t i = 0; i < _value->size(); ++i)
        elements.emplace_back(&(*_value)[i], _file, PointerAppend(_pointer, i), *_errors);
    return elements;
}

// ---- ObjectReader ----

ObjectReader::ObjectReader(const nlohmann::json* object, std::string file, std::string pointer,
                           ContentErrors& errors)
    : _object(object), _file(std::move(file)), _pointer(std::move(pointer)), _errors(&errors) {}

ObjectReader::ObjectReader(const nlohmann::json& object, std::string file, ContentErrors& errors,
                           std::string pointer)
    : ObjectReader(&object, std::move(file), std::move(pointer), errors) {
    // The delegated constructor has moved from `file` and `pointer`, so only the members are
    // usable here. Clearing `_object` makes the reader behave like an absent one after the single
    // error.
    if (!object.is_object()) {
        _errors->Add(_file, _pointer, "expected an object, got " + DescribeJson(object));
        _object = nullptr;
    }
}

ObjectReader ObjectReader::Absent(std::string file, std::string pointer, ContentErrors& errors) {
    return ObjectReader(nullptr, std::move(file), std::move(pointer), errors);
}

ObjectReader::ObjectReader(ObjectReader&& other) noexcept
    : _object(other._object), _file(std::move(other._file)), _pointer(std::move(other._pointer)),
      _errors(other._errors), _asked(std::move(other._asked)), _finished(other._finished) {
    // The moved-from reader has given away its asked names but still points at the object; unless
    // marked finished, its destructor would report fields that were read as unknown.
    other._finished = true;
}

// This also happens on an early return: fields the caller had not reached yet are then reported as
// unknown unless Abandon was called.
ObjectReader::~ObjectReader() {
    Finish();
}

bool ObjectReader::Has(std::string_view name) const {
    return _object && _object->contains(name);
}

ValueReader ObjectReader::Field(std::string_view name) {
    // Recorded whether or not the member exists, because Finish draws its suggestions from names
    // that were asked for but are missing.
    _asked.emplace(name);
    const nlohmann::json* value = nullptr;
    if (_object) {
        const auto it = _object->find(name);
        if (it != _object->end()) value = &*it;
    }
    return ValueReader(value, _file, PointerAppend(_pointer, name), *_errors);
}

ValueReader ObjectReader::Required(std::string_view name) {
    ValueReader value = Field(name);
    // Inside an absent object nothing is required: the object itself was optional (or already reported).
    if (_object && !value.Present()) value.Error("missing required field \"" + std::string(name) + "\"");
    return value;
}

std::vector<std::pair<std::string, ValueReader>> ObjectReader::Entries() {
    std::vector<std::pair<std::string, ValueReader>> entries;
    if (!_object) return entries;
    for (auto it = _object->begin(); it != _object->end(); ++it) {
        // Marks each key as read, so Finish has nothing to report for an object whose keys are
        // data.
        _asked.emplace(it.key());
        entries.emplace_back(it.key(), ValueReader(&*it, _file, PointerAppend(_pointer, it.key()), *_errors));
    }
    return entries;
}

void ObjectReader::Finish() {
    if (_finished) return;
    _finished = true;
    if (!_object) return;
    for (auto it = _object->begin(); it != _object->end(); ++it) {
        const std::string& key = it.key();
        if (_asked.contains(key)) continue;
        std::string message = "unknown field \"" + key + "\"";
        // Suggest the nearest field the schema knows and the document lacks: the likely typo.
        const std::string* best = nullptr;
        // Starting at 3 lets through distances of 1 and 2 only.
        std::size_t bestDistance = 3;
        for (const std::string& name : _asked) {
            if (_object->contains(name)) continue;
            const std::size_t d = EditDistance(key, name);
            // The distance must also be smaller than the name's length, or a short name would be
            // suggested for an unrelated key: `x` and `y` differ by 1, which is not below 1. For
            // the key `dely` and the missing name `delay` the distance is 1, so `delay` is
            // suggested. On a tie the alphabetically first name stays.
            if (d < bestDistance && d < name.size()) {
                bestDistance = d;
                best = &name;
            }
        }
        if (best) message += " (did you mean \"" + *best + "\"?)";
        _errors->Add(_file, PointerAppend(_pointer, key), message);
    }
}

} // namespace Engine
