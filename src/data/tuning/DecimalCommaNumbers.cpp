/*
 * Turns authoring text into floats in two stages. The text is first cut at white space into views,
 * then each view is scanned by hand and rebuilt in the plain dot-decimal form that std::from_chars
 * reads. ParseNumberList joins the two stages and gives up at the first bad item, reporting it
 * through WarnBadNumber. The items are views into the caller's text, so that text must stay alive
 * and unchanged while they are in use.
 */
#include "data/tuning/DecimalCommaNumbers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "platform/services/Log.h"

namespace Modules::Upgradables::Data {

namespace {

// Byte length of the white-space character starting at text[i] (UTF-8), or 0.
std::size_t WhiteSpaceLength(std::string_view text, std::size_t i) {
    // Reads past the end give 0, which matches none of the patterns below, so a multi-byte
    // character cut off at the end of the text counts as ordinary bytes.
    const auto byte = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<uint8_t>(text[i + k]) : 0;
    };
    const uint8_t b0 = byte(0);
    if (b0 == ' ' || (b0 >= '\t' && b0 <= '\r')) return 1;
    if (b0 == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2; // NEL, no-break space
    if (b0 == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;   // ogham space mark
    // Three ranges share this two-byte prefix: U+2000 to U+200A, the separators U+2028 and U+2029,
    // and U+202F. The zero-width space U+200B falls just outside and does not split.
    if (b0 == 0xE2 && byte(1) == 0x80) {
        const uint8_t b2 = byte(2);
        if ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) return 3;
    }
    if (b0 == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3; // medium mathematical space
    if (b0 == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3; // ideographic space
    return 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The exponent's value, saturated far beyond any float's range.
int64_t SaturatedExponent(std::string_view exponent) {
    // Only "-" is handled as a sign; everything after it must be a digit, which holds because
    // ParseDecimalComma drops a "+" before storing the exponent.
    bool negative = !exponent.empty() && exponent.front() == '-';
    int64_t value = 0;
    // Capping at every step keeps the product near ten billion at most, so an exponent of any
    // length cannot overflow the 64-bit value.
    for (char c : exponent.substr(negative ? 1 : 0))
        value = std::min<int64_t>(value * 10 + (c - '0'), 1'000'000'000);
    return negative ? -value : value;
}

} // namespace

std::vector<std::string_view> SplitAtWhiteSpace(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Stepping one byte at a time is enough: the lead bytes tested for never occur inside
        // another character of valid UTF-8.
        if (std::size_t length = WhiteSpaceLength(text, i)) {
            items.push_back(text.substr(start, i - start));
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    // The tail is added even when empty, so the result has at least one item; "1 " gives "1" and
    // "".
    items.push_back(text.substr(start));
    return items;
}

std::optional<float> ParseDecimalComma(std::string_view item) {
    std::size_t i = 0;
    const std::size_t n = item.size();
    bool negative = false;
    if (i < n && (item[i] == '+' || item[i] == '-')) negative = item[i++] == '-';

    // Integer part: group separators are skipped once a digit has been seen.
    std::string integer;
    // A dot before the first digit ends this loop, so ".5" yields no digits at all and fails,
    // while "1.000" collects "1000".
    while (i < n && (IsDigit(item[i]) || (item[i] == '.' && !integer.empty()))) {
        if (item[i] != '.') integer += item[i];
        ++i;
    }
    std::string fraction;
    // The digits after the comma may be missing, and so may those before it: "1," reads as 1 and
    // ",5" as 0.5, but a lone "," is refused by the check below.
    if (i < n && item[i] == ',') {
        for (++i; i < n && IsDigit(item[i]); ++i) fraction += item[i];
    }
    if (integer.empty() && fraction.empty()) return std::nullopt;

    // An "e" without digits after it is not an exponent, and so is left over (a failure below).
    std::string exponent;
    if (i < n && (item[i] == 'e' || item[i] == 'E')) {
        // The scan runs ahead on j, and i moves only once a digit is found. For "2e+", i stays at
        // the "e" and the check for leftovers rejects the item.
        std::size_t j = i + 1;
        std::string digits;
        if (j < n && (item[j] == '+' || item[j] == '-')) {
            if (item[j] == '-') digits += '-';
            ++j;
        }
        const std::size_t first = j;
        for (; j < n && IsDigit(item[j]); ++j) digits += item[j];
        if (j > first) {
            exponent = std::move(digits);
            i = j;
        }
    }
    if (i != n) return std::nullopt;

    // std::from_chars takes no leading "+" and ignores the locale, so the text is rebuilt to suit
    // it: "-1.000,5e+2" becomes "-1000.5e2".
    std::string canonical = negative ? "-" : "";
    canonical += integer.empty() ? "0" : integer;
    canonical += '.';
    canonical += fraction.empty() ? "0" : fraction;
    if (!exponent.empty()) canonical += "e" + exponent;

    float value = 0.0f;
    const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (error == std::errc() && end == canonical.data() + canonical.size()) return value;
    // On a range error std::from_chars leaves value untouched, so the direction has to be worked
    // out from the digits.
    if (error != std::errc::result_out_of_range) return std::nullopt;

    // Out of range: too small reads as zero, too large fails. The decimal exponent of the first
    // significant digit tells which.
    const std::string significand = integer + fraction;
    const std::size_t leadingZeros = significand.find_first_not_of('0');
    // With no significant digit the number is zero whatever its exponent, and there is no position
    // to compute from.
    if (leadingZeros == std::string::npos) return negative ? -0.0f : 0.0f;
    // For "0,001e-50" the significand is "0001" with 3 leading zeros, giving 1 - 1 - 3 - 50 = -53,
    // which reads as zero. "1e60" gives 60 and fails. The sign alone decides, since float's limits
    // lie far from 1 on both sides.
    const int64_t magnitude = static_cast<int64_t>(integer.size()) - 1 - static_cast<int64_t>(leadingZeros) +
                              SaturatedExponent(exponent);
    if (magnitude < 0) return negative ? -0.0f : 0.0f;
    return std::nullopt;
}

void WarnBadNumber(std::string_view what, std::string_view text, std::string_view item, std::size_t index,
                   std::size_t count, std::string_view consequence) {
    std::string message =
        std::string(what) + ": item " + std::to_string(index + 1) + " of " + std::to_string(count);
    if (item.empty())
        message += " is empty (white space at an end or two separators in a row)";
    else
        message += ", \"" + std::string(item) +
                   "\", is not a number (decimal separator \",\", group separator \".\")";
    message += " in \"" + std::string(text) + "\"; " + std::string(consequence);
    Engine::Log::Warning(message);
}

std::optional<std::vector<float>> ParseNumberList(std::string_view text, std::string_view what,
                                                  std::string_view consequence) {
    const std::vector<std::string_view> items = SplitAtWhiteSpace(text);
    std::vector<float> numbers;
    numbers.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::optional<float> number = ParseDecimalComma(items[i]);
        // One bad item discards the numbers already read and logs a single warning; an empty text
        // fails this way too, through its one empty item.
        if (!number) {
            WarnBadNumber(what, text, items[i], i, items.size(), consequence);
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

} // namespace Modules::Upgradables::Data
