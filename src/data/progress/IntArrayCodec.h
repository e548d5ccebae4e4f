#pragma once
// The stored text form of an integer array: Base64 of a block made of one element-kind byte
// (1 = 32-bit integers, the only kind stored) followed by the elements, 4 bytes each, least
// significant first. [1, 2] is stored as "AQEAAAACAAAA".
// Decoding never fails hard: a bad text logs an error naming the store key and yields an empty
// array.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Modules::RP::Data {

// Kind byte of a block of 32-bit integers.
inline constexpr uint8_t kInt32ArrayKind = 1;

// The stored text of an integer array.
std::string EncodeIntArray(std::span<const int32_t> values);
// The integer array of a stored text read from `key`. Not Base64, or a block length that is not
// 1 + 4n: logs "Corrupt preference file for <key>"; another kind byte: logs "<key> is not a Int32
// array"; both yield an empty array.
std::vector<int32_t> DecodeIntArray(std::string_view text, std::string_view key);
// The same without logging: on a bad text, nothing, with the message DecodeIntArray would log in
// `error`.
std::optional<std::vector<int32_t>> TryDecodeIntArray(std::string_view text, std::string_view key,
                                                      std::string& error);

} // namespace Modules::RP::Data
