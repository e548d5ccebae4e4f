#include "platform/content/StrictJson.h"

#include <algorithm>
#include <vector>

#include "platform/content/JsonPointer.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// Builds the document like nlohmann's own DOM parser, but keeps track of where it is (for
// pointers), refuses duplicate keys and stops at the depth limit. No recursion: containers being
// filled live on an explicit stack.
class StrictBuilder {
public:
    StrictBuilder(Json& root, std::string_view text, const std::string& file, const ParseLimits& limits,
                  ContentErrors& errors)
        : _root(root), _text(text), _file(file), _limits(limits), _errors(errors) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(Json::number_integer_t v) { return Value(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(v); }
    bool string(Json::string_t& v) { return Value(std::move(v)); }
    bool binary(Json::binary_t& v) { return Value(std::move(v)); }

    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& key) {
        Frame& top = _stack.back();
        // One look-up: the member is made here unless the key is already there.
        auto [member, added] = top.Container->get_ref<Json::object_t&>().try_emplace(key);
        top.Key = &member->first;
        top.HasKey = true;
        if (!added) {
            _failed = true;
            _errors.Add(_file, CurrentPointer(), "duplicate key \"" + key + "\"");
        }
        _slot = &member->second;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) {
        _failed = true;
        const std::string where = LineColumn(position);
        if (ex.id == 406) {
            // Number overflow: the token is the number as written.
            _errors.Add(_file, CurrentPointer(),
                        "expected a finite number, got " + lastToken + " (" + where + ")");
        } else {
            _errors.Add(_file, CurrentPointer(), where + ": " + Detail(ex.what()));
        }
        return false;
    }

    bool Failed() const { return _failed; }

private:
    struct Frame {
        Json* Container;
        const std::string* Key = nullptr; // objects: the name of the member being read (the map's own)
        bool HasKey = false;
    };

    template <class V> bool Value(V&& v) {
        Place(Json(std::forward<V>(v)));
        MemberDone();
        return true;
    }

    // Once a member's value is complete, errors point at its object again (a missing comma, a
    // trailing comma, the next key), not at the member just read.
    void MemberDone() {
        if (!_stack.empty()) _stack.back().HasKey = false;
    }

    Json* Place(Json&& v) {
        if (_stack.empty()) {
            _root = std::move(v);
            return &_root;
        }
        Json* container = _stack.back().Container;
        if (container->is_array()) {
            container->push_back(std::move(v));
            return &container->back();
        }
        *_slot = std::move(v);
        return _slot;
    }

    bool Open(Json::value_t type) {
        if (static_cast<int>(_stack.size()) >= _limits.MaxDepth) {
            _failed = true;
            _errors.Add(_file, CurrentPointer(),
                        "nesting deeper than " + std::to_string(_limits.MaxDepth) + " levels");
            return false;
        }
        Json* placed = Place(Json(type));
        _stack.push_back({placed, nullptr, false});
        return true;
    }

    bool Close() {
        _stack.pop_back();
        MemberDone();
        return true;
    }

    // The pointer of the value being parsed right now.
    std::string CurrentPointer() const {
        std::string pointer;
        for (std::size_t i = 0; i < _stack.size(); ++i) {
            const Frame& f = _stack[i];
            const bool innermost = i + 1 == _stack.size();
            if (f.Container->is_array()) {
                // Inner frames point at the array's last element; the innermost at the one being read.
                const std::size_t size = f.Container->size();
                if (!innermost)
                    pointer = PointerAppend(pointer, size - 1);
                else
                    pointer = PointerAppend(pointer, size);
            } else if (f.HasKey) {
                pointer = PointerAppend(pointer, *f.Key);
            }
        }
        return pointer;
    }

    // Line and column (both from 1) of the last character the parser read: the offending one.
    std::string LineColumn(std::size_t charsRead) const {
        const std::size_t at = std::min(charsRead > 0 ? charsRead - 1 : 0, _text.size());
        const std::string_view before = _text.substr(0, at);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t lastBreak = before.rfind('\n');
        const std::size_t column = lastBreak == std::string_view::npos ? at + 1 : at - lastBreak;
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    // nlohmann's message without its "[json.exception...] parse error at line L, column C: " prefix.
    static std::string Detail(std::string_view what) {
        const std::size_t bracket = what.find("] ");
        if (bracket != std::string_view::npos) what.remove_prefix(bracket + 2);
        if (what.starts_with("parse error")) {
            const std::size_t colon = what.find(": ");
            if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
        }
        return ValidUtf8(what);
    }

    // The parser quotes what it last read, which may be the very bytes that are not UTF-8; keep
    // messages printable by writing such bytes as <0xNN>.
    static std::string ValidUtf8(std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size();) {
            const auto byte = static_cast<unsigned char>(text[i]);
            const std::size_t length = byte < 0x80           ? 1
                                       : (byte >> 5) == 0x6  ? 2
                                       : (byte >> 4) == 0xE  ? 3
                                       : (byte >> 3) == 0x1E ? 4
                                                             : 0;
            bool valid = length > 0 && i + length <= text.size();
            for (std::size_t k = 1; valid && k < length; ++k)
                valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
            if (valid) {
                out.append(text.substr(i, length));
                i += length;
            } else {
                static const char* hex = "0123456789ABCDEF";
                out += "<0x";
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
                out += '>';
                ++i;
            }
        }
        return out;
    }

    Json& _root;
    std::string_view _text;
    const std::string& _file;
    const ParseLimits& _limits;
    ContentErrors& _errors;
    std::vector<Frame> _stack;
    Json* _slot = nullptr;
    bool _failed = false;
};

} // namespace

std::optional<nlohmann::json> ParseStrictJson(std::string_view text, const std::string& file,
                                              const ParseLimits& limits, ContentErrors& errors) {
    if (text.size() > limits.MaxBytes) {
        errors.Add(file, "",
                   "document is " + std::to_string(text.size()) + " bytes; the limit is " +
                       std::to_string(limits.MaxBytes) + " bytes");
        return std::nullopt;
    }
    // The parser takes a NUL byte for the end of the input and would ignore whatever follows it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::string_view before = text.substr(0, nul);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t lastBreak = before.rfind('\n');
        const std::size_t column = lastBreak == std::string_view::npos ? nul + 1 : nul - lastBreak;
        errors.Add(file, "",
                   "line " + std::to_string(line) + ", column " + std::to_string(column) +
                       ": a NUL byte, which no document may contain");
        return std::nullopt;
    }
    Json root;
    StrictBuilder builder(root, text, file, limits, errors);
    const bool complete = Json::sax_parse(text, &builder, Json::input_format_t::json, true, false);
    if (!complete || builder.Failed()) return std::nullopt;
    return root;
}

} // namespace Engine
