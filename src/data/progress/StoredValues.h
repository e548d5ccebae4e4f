#pragma once
// Typed reads of the game's own entries in the current key-value store (Engine::Prefs), with the
// defaults of a fresh install. A value that cannot be what the key stores (another kind, out of
// range, a bad array text) is reported once while the store is current and the default is used;
// the stored value stays as it is until a real save overwrites it.
// Limitations: reads only; writers call the store and Save() themselves.
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Modules::RP::Data {

// The int under key; `missing` when absent, or (reported) when of another kind or outside [min, max].
int32_t ReadStoredInt(std::string_view key, int32_t missing, int32_t min = INT_MIN, int32_t max = INT_MAX);
// The float under key; `missing` when absent, or (reported) when of another kind or not finite.
float ReadStoredFloat(std::string_view key, float missing);
// The integer array under key; `defaultLength` zeros when absent or (reported) when an element is
// below `minElement`; an empty array (reported) when the stored value is not a valid array text.
std::vector<int32_t> ReadStoredIntArray(std::string_view key, std::size_t defaultLength,
                                        int32_t minElement = INT_MIN);

} // namespace Modules::RP::Data
