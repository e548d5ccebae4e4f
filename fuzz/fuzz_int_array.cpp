// The stored integer-array text (Base64 of a kind byte and little-endian elements), as a damaged
// save may hold it. Decoding never crashes, and whatever decodes encodes back to a text that
// decodes to the same elements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/progress/Base64.h"
#include "data/progress/IntArrayCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace Modules::RP::Data;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = TryDecodeIntArray(text, "rk_wall_player_bonuses", error);
    if (!values) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    std::string again;
    const auto round = TryDecodeIntArray(EncodeIntArray(*values), "key", again);
    if (!round || *round != *values) std::abort();
    // The Base64 layer on its own, on the same bytes.
    if (const auto block = DecodeBase64(text); !block) std::abort(); // decodable as an array, so as Base64
    return 0;
}
