#pragma once
// Building RFC 6901 JSON pointers ("/waves/2/count") while walking a document, so every content
// error can say exactly where it is. "~" and "/" inside keys are escaped as "~0" and "~1".
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// The pointer to member `key` of the value at `base`.
inline std::string PointerAppend(std::string_view base, std::string_view key) {
    std::string out(base);
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The pointer to element `index` of the array at `base`.
inline std::string PointerAppend(std::string_view base, std::size_t index) {
    std::string out(base);
    out += '/';
    out += std::to_string(index);
    return out;
}

} // namespace Engine
