#pragma once
// Reading the authoring texts of tuning tables: numbers separated by white space, written with ","
// as the decimal separator and "." as the group separator ("1,5" is one and a half, "1.000,5" is
// one thousand and a half, and "1.5" is fifteen).
// Accepted item: an optional "+" or "-", digits with "." groups anywhere after the first digit, an
// optional "," with more digits, an optional exponent ("e" or "E", optional sign, digits). At least
// one digit is needed. Limitations: no named values (NaN, Infinity); a magnitude beyond the float
// range fails, one below it reads as 0.
#include <optional>
#include <string_view>
#include <vector>

namespace Modules::Upgradables::Data {

// Splits at every white-space character (ASCII and the Unicode spaces, line and paragraph
// separators). Consecutive, leading or trailing separators give empty items; an empty text gives
// one empty item.
std::vector<std::string_view> SplitAtWhiteSpace(std::string_view text);

// The number written in the item, or nothing when the item is not a number in this format.
std::optional<float> ParseDecimalComma(std::string_view item);

// Every number of the text in order, or nothing when any item fails; the failure is logged as a
// warning naming `what` the text is, the bad item and the `consequence` for the caller.
std::optional<std::vector<float>> ParseNumberList(std::string_view text, std::string_view what,
                                                  std::string_view consequence);

// The warning logged for a bad item: names the item, its position, the text it came from and what
// happens because of it.
void WarnBadNumber(std::string_view what, std::string_view text, std::string_view item, std::size_t index,
                   std::size_t count, std::string_view consequence);

} // namespace Modules::Upgradables::Data
