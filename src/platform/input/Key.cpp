/*
 * Translates between keys and their names through one table, where a name's position is the key's
 * number. ToString indexes it and KeyFromName searches it, so both directions agree.
 */
#include "platform/input/Key.h"

#include <array>
#include <string>

namespace Engine {
namespace {

// Names in enumerator order; built once.
const std::array<std::string, KeyCount>& Names() {
    // The four groups must follow the order of the Key enum and fill the array exactly: 26 + 3 +
    // 12 + 5 = 46, which is KeyCount. F5, for example, lands at 26 + 3 + 4 = 33.
    static const std::array<std::string, KeyCount> names = [] {
        std::array<std::string, KeyCount> out;
        int i = 0;
        for (char c = 'A'; c <= 'Z'; ++c) out[i++] = std::string(1, c);
        for (const char* name : {"Escape", "Enter", "Space"}) out[i++] = name;
        for (int f = 1; f <= 12; ++f) out[i++] = "F" + std::to_string(f);
        for (const char* name : {"Up", "Down", "Left", "Right", "Alt"}) out[i++] = name;
        return out;
    }();
    return names;
}

} // namespace

std::string_view ToString(Key key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= KeyCount) return "?";
    return Names()[index];
}

std::optional<Key> KeyFromName(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < KeyCount; ++i) {
        if (names[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

} // namespace Engine
