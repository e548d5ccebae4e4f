#include "data/progress/StoredValues.h"

#include <cstdio>
#include <string>

#include "data/progress/IntArrayCodec.h"
#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"

namespace Modules::RP::Data {

namespace {
// True when key holds a value of the expected kind; logs an error when it holds another kind.
bool HoldsKind(std::string_view key, Engine::ValueKind expected, std::string_view fallback) {
    const std::optional<Engine::ValueKind> kind = Engine::Prefs().KindOfKey(key);
    if (!kind) return false;
    if (*kind == expected) return true;
    Engine::Log::Error("Stored value " + std::string(key) + " has kind " + Engine::KindName(*kind) +
                       ", expected " + Engine::KindName(expected) + "; using " + std::string(fallback));
    return false;
}
std::string FormatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
} // namespace

int32_t ReadStoredInt(std::string_view key, int32_t missing) {
    if (!HoldsKind(key, Engine::ValueKind::Int, std::to_string(missing))) return missing;
    return Engine::Prefs().GetInt(key, missing);
}

float ReadStoredFloat(std::string_view key, float missing) {
    if (!HoldsKind(key, Engine::ValueKind::Float, FormatFloat(missing))) return missing;
    return Engine::Prefs().GetFloat(key, missing);
}

std::vector<int32_t> ReadStoredIntArray(std::string_view key, std::size_t defaultLength) {
    Engine::KeyValueStore& store = Engine::Prefs();
    if (!store.HasKey(key)) return std::vector<int32_t>(defaultLength, 0);
    // A value of another kind reads as the empty text, which is reported as a corrupt array.
    return DecodeIntArray(store.GetString(key), key);
}

} // namespace Modules::RP::Data
