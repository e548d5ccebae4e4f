#pragma once
// Typed reads of the game's own entries in the current key-value store (Engine::Prefs), with the
// defaults of a fresh install and a logged error for values that cannot be what the key stores.
// Limitations: reads only; writers call the store and Save() themselves.
#include <cstdint>
#include <string_view>
#include <vector>

namespace Modules::RP::Data {

// The int under key; `missing` when absent, or (with a logged error) when it holds another kind.
int32_t ReadStoredInt(std::string_view key, int32_t missing);
// The float under key; `missing` when absent, or (with a logged error) when it holds another kind.
float ReadStoredFloat(std::string_view key, float missing);
// The integer array under key; `defaultLength` zeros when absent, an empty array (with a logged
// error) when the stored value is not a valid array text.
std::vector<int32_t> ReadStoredIntArray(std::string_view key, std::size_t defaultLength);

} // namespace Modules::RP::Data
