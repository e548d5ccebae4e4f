/*
 * Converts between bytes and Base64 text by regrouping bits: three 8-bit bytes hold the same 24
 * bits as four 6-bit characters. Encoding works on whole groups and then pads the remainder.
 * Decoding strips white space, checks the length, sets the padding aside and feeds the other
 * characters through a bit buffer. An empty input gives an empty result in both directions.
 */
#include "data/progress/Base64.h"

namespace Modules::RP::Data {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSkippedSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The first byte takes the highest bits. Bytes 1, 0, 0 form 0x010000, whose sextets 0, 16,
        // 0, 0 give "AQAA".
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One leftover byte becomes two characters and "==", two become three characters and "="; the
    // absent bytes count as zero bits.
    if (rest > 0) {
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= uint32_t{bytes[i + 1]} << 8;
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!IsSkippedSpace(c)) compact += c;
    }
    // Checked with the padding still in place, so a last group can never consist of a single data
    // character, which could not fill a byte.
    if (compact.size() % 4 != 0) return std::nullopt;

    // Padding may only fill the last one or two places; an "=" anywhere else fails as a stray character.
    std::size_t padding = 0;
    if (!compact.empty() && compact.back() == '=') ++padding;
    if (padding == 1 && compact.size() >= 2 && compact[compact.size() - 2] == '=') ++padding;
    const std::size_t dataChars = compact.size() - padding;

    std::vector<uint8_t> bytes;
    bytes.reserve(dataChars * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const int sextet = SextetOf(compact[i]);
        if (sextet < 0) return std::nullopt;
        // Bits already written out stay in the buffer and eventually drop off the top; only the
        // lowest `bits` bits are still pending.
        buffer = (buffer << 6) | static_cast<uint32_t>(sextet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

} // namespace Modules::RP::Data
