/*
 * Reads stored values defensively, so callers get either a usable value or a default. Each reader
 * first deals with an absent key, which is normal and goes unreported, then with a wrong kind or
 * unreadable text, and last with the value itself. Problems go through ReportStoredValueOnce, and
 * nothing here writes to the store.
 */
#include "data/progress/StoredValues.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/progress/IntArrayCodec.h"
#include "platform/store/GlobalStore.h"

namespace Modules::RP::Data {

namespace {
std::string FormatFloat(float value) {
    char text[32];
    // "%g" prints at most six significant digits and an exponent, which fits well within 32
    // characters; -999 comes out as "-999".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
} // namespace

int32_t ReadStoredInt(std::string_view key, int32_t missing, int32_t min, int32_t max) {
    return Engine::ReadCheckedInt(key, missing, min, max);
}

float ReadStoredFloat(std::string_view key, float missing) {
    const Engine::KeyValueStore& store = Engine::Prefs();
    const std::optional<Engine::ValueKind> kind = store.KindOfKey(key);
    if (!kind) return missing;
    const std::string fallback = "; using " + FormatFloat(missing);
    // The kind must match exactly: an integer under this key is rejected even if its number would
    // be usable.
    if (*kind != Engine::ValueKind::Float) {
        Engine::ReportStoredValueOnce(key, "Stored value " + std::string(key) + " has kind " +
                                               Engine::KindName(*kind) + ", expected " +
                                               Engine::KindName(Engine::ValueKind::Float) + fallback);
        return missing;
    }
    const float value = store.GetFloat(key, missing);
    // NaN would make every later ordered comparison false and infinity would spread through
    // arithmetic, so both are replaced here.
    if (!std::isfinite(value)) {
        Engine::ReportStoredValueOnce(key, "Stored value " + std::string(key) + " is " + FormatFloat(value) +
                                               ", expected a finite number" + fallback);
        return missing;
    }
    return value;
}

std::vector<int32_t> ReadStoredIntArray(std::string_view key, std::size_t defaultLength, int32_t minElement) {
    Engine::KeyValueStore& store = Engine::Prefs();
    if (!store.HasKey(key)) return std::vector<int32_t>(defaultLength, 0);
    // A value of another kind reads as the empty text, which is reported as a corrupt array.
    std::string error;
    std::optional<std::vector<int32_t>> decoded = TryDecodeIntArray(store.GetString(key), key, error);
    if (!decoded) {
        Engine::ReportStoredValueOnce(key, error);
        // Unreadable text gives an empty array, not defaultLength zeros, so callers must not
        // assume a length.
        return {};
    }
    std::vector<int32_t> values = std::move(*decoded);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // One low element discards the whole array: with minElement 0 and defaultLength 3, [2, -1,
        // 4] is read as [0, 0, 0]. Only the first such element is reported, since the loop ends
        // there.
        if (values[i] >= minElement) continue;
        Engine::ReportStoredValueOnce(key, "Stored value " + std::string(key) + " holds " +
                                               std::to_string(values[i]) + " at index " + std::to_string(i) +
                                               ", expected at least " + std::to_string(minElement) +
                                               "; using " + std::to_string(defaultLength) + " zeros");
        return std::vector<int32_t>(defaultLength, 0);
    }
    return values;
}

} // namespace Modules::RP::Data
