#pragma once
// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks), the text form of the
// byte blocks kept in the key-value store.
// Decoding accepts what the usual platform decoders accept: ASCII white space (space, tab, CR, LF)
// anywhere is skipped and unused low bits of the last character are ignored; anything else that
// is not canonical (wrong length, stray characters, misplaced padding) is rejected.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Modules::RP::Data {

// The Base64 text of a byte block.
std::string EncodeBase64(std::span<const uint8_t> bytes);
// The bytes of a Base64 text, or nothing when the text is not valid Base64.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

} // namespace Modules::RP::Data
