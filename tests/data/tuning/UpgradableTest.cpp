/*
 * Checks how upgrade tables of floats and vectors answer for a level and how they are filled from
 * text. Levels inside the table return the stored row, and levels past it grow from the last row
 * by the increase rate. The text form is stored first with a range setter and only parsed when
 * ValuesFromString is called, which returns false and logs the field and item on bad input. The
 * two classes differ on failure: the scalar table is left half filled, while the vector table
 * keeps its old rows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/tuning/UpgradableValue.h"
#include "data/tuning/UpgradableVector.h"
#include "platform/services/Log.h"

namespace {

using namespace Modules::Upgradables::Data;

TEST(UpgradableValueTest, GrowsGeometricallyPastTheTable) {
    UpgradableValue value;
    value.SetValues({10.0f, 20.0f});
    value.SetValueIncreaseRate(1.5f);
    // Two stored rows, then one multiplication by 1.5 per extra level: 20 * 1.5 = 30, 30 * 1.5 =
    // 45, 45 * 1.5 = 67.5.
    const float expected[] = {10.0f, 20.0f, 30.0f, 45.0f, 67.5f};
    for (int level = 0; level < 5; ++level) EXPECT_FLOAT_EQ(value.Value(level), expected[level]) << level;
}

TEST(UpgradableValueTest, EditsRows) {
    UpgradableValue value;
    value.AddValue(1.0f);
    value.AddValue(2.0f);
    value.AddValue(3.0f);
    value.DeleteValue(1);
    EXPECT_EQ(value.Values(), (std::vector<float>{1.0f, 3.0f}));
}

TEST(UpgradableValueTest, EmptyTableReadsAsZeroWithAnError) {
    Engine::Log::ScopedCapture log;
    UpgradableValue value;
    value.SetValueIncreaseRate(2.0f);
    EXPECT_EQ(value.Value(3), 0.0f);
    EXPECT_EQ(log.Count("UpgradableValue: the value table is empty"), 1);
}

TEST(UpgradableValueTest, FillsFromText) {
    UpgradableValue value;
    value.SetValues({9.0f});
    // A comma is the decimal mark and a dot groups thousands, so "1.000,5" reads as 1000.5. The
    // earlier row 9 must be replaced, not appended to.
    value.SetValuesRange("1 2,5 1.000,5");
    EXPECT_TRUE(value.ValuesFromString());
    EXPECT_EQ(value.Values(), (std::vector<float>{1.0f, 2.5f, 1000.5f}));
}

TEST(UpgradableValueTest, BadItemKeepsTheHalfFilledTable) {
    struct Case {
        std::string_view Text;
        std::vector<float> Values;
        std::string_view Logged;
    };
    // The table takes the item count as its size before parsing stops, so five sevens become four
    // rows here, with zeros from the bad item on. A double space makes an empty item, and empty
    // text counts as one empty item.
    const Case cases[] = {
        {"1 2,5 x 4", {1.0f, 2.5f, 0.0f, 0.0f}, "item 3 of 4, \"x\""},
        {"1  2", {1.0f, 0.0f, 0.0f}, "item 2 of 3 is empty"},
        {"", {0.0f}, "item 1 of 1 is empty"},
    };
    for (const Case& c : cases) {
        Engine::Log::ScopedCapture log;
        UpgradableValue value;
        value.SetValues({7.0f, 7.0f, 7.0f, 7.0f, 7.0f});
        value.SetValuesRange(std::string(c.Text));
        EXPECT_FALSE(value.ValuesFromString()) << c.Text;
        EXPECT_EQ(value.Values(), c.Values) << c.Text;
        EXPECT_EQ(log.Count(c.Logged), 1) << c.Text;
        EXPECT_EQ(log.Count("UpgradableValue._valuesRange"), 1) << c.Text;
    }
}

TEST(UpgradableVectorTest, GrowsPerComponentPastTheTable) {
    UpgradableVector vector;
    vector.SetValues({glm::vec3(0.0f), glm::vec3(1.0f, 2.0f, 4.0f)});
    // Each component has its own rate: (1, 2, 4) becomes (1*2, 2*3, 4*0.5) = (2, 6, 2), then (4,
    // 18, 1).
    vector.SetValueIncreaseRate(glm::vec3(2.0f, 3.0f, 0.5f));
    EXPECT_EQ(vector.Value(1), glm::vec3(1.0f, 2.0f, 4.0f));
    EXPECT_EQ(vector.Value(2), glm::vec3(2.0f, 6.0f, 2.0f));
    EXPECT_EQ(vector.Value(3), glm::vec3(4.0f, 18.0f, 1.0f));
}

TEST(UpgradableVectorTest, FillsYAndZRepeatingTheShorterList) {
    struct Case {
        std::string Y, Z;
        std::vector<glm::vec3> Rows;
    };
    // The longer list sets the row count and a single-item list is repeated to match it; X stays
    // 0.
    const Case cases[] = {
        {"1 2 3", "5", {{0, 1, 5}, {0, 2, 5}, {0, 3, 5}}},
        {"4", "1,5 2", {{0, 4, 1.5f}, {0, 4, 2}}},
        {"1 2", "3 4", {{0, 1, 3}, {0, 2, 4}}},
    };
    for (const Case& c : cases) {
        UpgradableVector vector;
        vector.SetYValuesRange(c.Y);
        vector.SetZValuesRange(c.Z);
        EXPECT_TRUE(vector.ValuesFromString()) << c.Y << " / " << c.Z;
        EXPECT_EQ(vector.Values(), c.Rows) << c.Y << " / " << c.Z;
    }
}

TEST(UpgradableVectorTest, BadTextLeavesTheTableAsItWas) {
    struct Case {
        std::string Y, Z;
        std::string_view Field;
    };
    // A trailing space after "5" is enough to fail the Z text.
    const Case cases[] = {
        {"1 a", "5", "UpgradableVector._YValuesRange"},
        {"1 2", "5 ", "UpgradableVector._ZValuesRange"},
        {"", "5", "UpgradableVector._YValuesRange"},
    };
    const std::vector<glm::vec3> before = {{9, 9, 9}};
    for (const Case& c : cases) {
        Engine::Log::ScopedCapture log;
        UpgradableVector vector;
        vector.SetValues(before);
        vector.SetYValuesRange(c.Y);
        vector.SetZValuesRange(c.Z);
        EXPECT_FALSE(vector.ValuesFromString()) << c.Field;
        EXPECT_EQ(vector.Values(), before) << c.Field;
        EXPECT_EQ(log.Count(c.Field), 1) << c.Field;
    }
}

TEST(UpgradableVectorTest, FloatsFromString) {
    Engine::Log::ScopedCapture log;
    EXPECT_EQ(UpgradableVector::FloatsFromString("3 -0,5"), (std::vector<float>{3.0f, -0.5f}));
    EXPECT_FALSE(UpgradableVector::FloatsFromString("3 0.5.x").has_value());
    EXPECT_EQ(log.Count("\"0.5.x\""), 1);
}

} // namespace
