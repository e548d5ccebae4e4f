/*
 * Packs integers into a kind byte plus little-endian elements and passes the block through Base64,
 * or reverses those steps. TryDecodeIntArray does the checking and returns the message, while
 * DecodeIntArray adds the logging. The bytes are assembled by shifts, so the stored text does not
 * depend on the machine's byte order.
 */
#include "data/progress/IntArrayCodec.h"

#include <string>

#include "data/progress/Base64.h"
#include "platform/services/Log.h"

namespace Modules::RP::Data {

std::string EncodeIntArray(std::span<const int32_t> values) {
    std::vector<uint8_t> block;
    block.reserve(1 + 4 * values.size());
    block.push_back(kInt32ArrayKind);
    for (int32_t value : values) {
        const auto bits = static_cast<uint32_t>(value);
        // The lowest byte goes first: 258 is written as 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<uint8_t>(bits >> shift));
    }
    return EncodeBase64(block);
}

std::optional<std::vector<int32_t>> TryDecodeIntArray(std::string_view text, std::string_view key,
                                                      std::string& error) {
    const std::optional<std::vector<uint8_t>> block = DecodeBase64(text);
    // An empty block has no kind byte, so it counts as a bad length too.
    if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
        error = "Corrupt preference file for " + std::string(key);
        return std::nullopt;
    }
    // Reading byte 0 relies on the check above having ruled out an empty block.
    if ((*block)[0] != kInt32ArrayKind) {
        error = std::string(key) + " is not a " + "Int32" + " array";
        return std::nullopt;
    }
    // A 9-byte block holds 2 elements; a lone kind byte is a valid empty array.
    const std::size_t count = (block->size() - 1) / 4;
    std::vector<int32_t> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t bits = 0;
        for (int b = 0; b < 4; ++b) bits |= uint32_t{(*block)[1 + 4 * i + b]} << (8 * b);
        values[i] = static_cast<int32_t>(bits);
    }
    return values;
}

std::vector<int32_t> DecodeIntArray(std::string_view text, std::string_view key) {
    std::string error;
    if (auto values = TryDecodeIntArray(text, key, error)) return std::move(*values);
    Engine::Log::Error(error);
    // An empty result can also be a validly stored empty array; only TryDecodeIntArray tells the
    // two apart.
    return {};
}

} // namespace Modules::RP::Data
