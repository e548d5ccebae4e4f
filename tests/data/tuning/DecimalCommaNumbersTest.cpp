/*
 * Pins down a number format in which a comma marks the decimals and dots merely group digits, so
 * "1.5" means 15. ParseDecimalComma reads one item and SplitAtWhiteSpace cuts a text into items.
 * ParseNumberList returns all numbers of a text or none, with a warning that names the bad item.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/tuning/DecimalCommaNumbers.h"
#include "platform/services/Log.h"

namespace {

using namespace Modules::Upgradables::Data;

TEST(DecimalCommaNumbersTest, ParsesCommaDecimalsAndDotGroups) {
    struct Case {
        std::string_view Item;
        float Value;
    };
    // Dots after the first digit are dropped without checking group sizes, so "1..0" is 10. A
    // value too small for a float, such as 1e-50, becomes 0.
    const Case cases[] = {
        {"1,5", 1.5f},     {"1.000,5", 1000.5f}, {"1.5", 15.0f},    {"1.000.000", 1e6f}, {"12", 12.0f},
        {"-2,25", -2.25f}, {"+3", 3.0f},         {",5", 0.5f},      {"7,", 7.0f},        {"1..0", 10.0f},
        {"1.", 1.0f},      {"1e3", 1000.0f},     {"2,5E-1", 0.25f}, {"-1e+2", -100.0f},  {"0,1", 0.1f},
        {"1e-50", 0.0f},   {"00042", 42.0f},
    };
    for (const Case& c : cases) {
        const std::optional<float> parsed = ParseDecimalComma(c.Item);
        ASSERT_TRUE(parsed.has_value()) << c.Item;
        EXPECT_EQ(*parsed, c.Value) << c.Item;
    }
    // -0 compares equal to 0, so the sign bit is checked. The fallback 1.0 has none, so a failed
    // parse fails here too.
    EXPECT_TRUE(std::signbit(ParseDecimalComma("-0").value_or(1.0f)));
}

TEST(DecimalCommaNumbersTest, RejectsItemsOutsideTheFormat) {
    // Unlike a tiny value, one too large for a float (1e39) is refused. So are a dot before any
    // digit and a dot after the comma.
    for (std::string_view item :
         {"",     "abc",  "1,5,5", ".5",  "-",  "+",   ",",        ",e3",  "1e",      "1e+",
          "1,5f", "0x10", "1 ",    "--1", "1-", "NaN", "Infinity", "1e39", "1.0,5.0", "1,000.5"}) {
        EXPECT_FALSE(ParseDecimalComma(item).has_value()) << '"' << item << '"';
    }
}

TEST(DecimalCommaNumbersTest, SplitsAtEveryWhiteSpaceCharacter) {
    struct Case {
        std::string_view Text;
        std::vector<std::string_view> Items;
    };
    // Each white space character cuts, so n of them give n + 1 items, and "\r\n" leaves an empty
    // one. The Unicode spaces take several bytes but cut once.
    const Case cases[] = {
        {"1 2 3", {"1", "2", "3"}},
        {"1\t2\n3\r\n4", {"1", "2", "3", "", "4"}},
        {"1  2", {"1", "", "2"}},
        {" 1 ", {"", "1", ""}},
        {"", {""}},
        {"1\u00A02\u30003\u20094", {"1", "2", "3", "4"}},
        {"1,5", {"1,5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitAtWhiteSpace(c.Text), c.Items) << '"' << c.Text << '"';
}

TEST(DecimalCommaNumbersTest, ListFailureNamesTheBadItem) {
    Engine::Log::ScopedCapture log;
    EXPECT_EQ(ParseNumberList("1 2,5 3", "Test.list", "nothing changes"),
              (std::vector<float>{1.0f, 2.5f, 3.0f}));
    EXPECT_TRUE(log.Entries().empty());

    // One bad item voids the whole list; the valid 1 and 3 are not returned.
    EXPECT_FALSE(ParseNumberList("1 2,5x 3", "Test.list", "nothing changes").has_value());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::Log::Level::Warning);
    const std::string& message = log.Entries()[0].message;
    for (std::string_view part : {"Test.list", "item 2 of 3", "\"2,5x\"", "\"1 2,5x 3\"", "nothing changes"})
        EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;

    // Two spaces in a row make an empty second item, which is an error and is not skipped.
    EXPECT_FALSE(ParseNumberList("1  2", "Test.list", "nothing changes").has_value());
    EXPECT_EQ(log.Count("item 2 of 3 is empty"), 1);
}

} // namespace
