/*
 * Checks a piecewise mapping built from entries that each stretch an input range linearly onto an
 * output range and clamp at its ends. MappingRange keeps its entries sorted by Min and picks one
 * for each input, which then computes the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tuning/MappingRange.h"
#include "platform/services/Log.h"

namespace {

using Modules::Utils::Data::MappingRange;
using Modules::Utils::Data::MappingRangeEntry;

TEST(MappingRangeEntryTest, MapsLinearlyAndClamps) {
    // An input of 2.5 lies a quarter of the way from 0 to 10, so it gives 100 + 0.25 * 100 = 125.
    const MappingRangeEntry entry{"e", 0.0f, 10.0f, 100.0f, 200.0f};
    struct Case {
        float In, Out;
    };
    for (const Case& c : {Case{2.5f, 125.0f}, Case{20.0f, 200.0f}, Case{-4.0f, 100.0f}, Case{10.0f, 200.0f}})
        EXPECT_FLOAT_EQ(entry.GetRangedValue(c.In), c.Out) << c.In;
}

TEST(MappingRangeEntryTest, ZeroWidthRangeGivesMinValue) {
    // Min equals Max, so interpolating would divide by zero; the lower output is returned for
    // inputs on and above the point.
    const MappingRangeEntry entry{"point", 5.0f, 5.0f, 7.0f, 9.0f};
    EXPECT_EQ(entry.GetRangedValue(5.0f), 7.0f);
    EXPECT_EQ(entry.GetRangedValue(100.0f), 7.0f);
}

TEST(MappingRangeTest, UsesTheLastEntryWhoseMinIsStrictlyBelow) {
    MappingRange range;
    // Added out of order: the mapping sorts by Min.
    range.AddEntry({"high", 10.0f, 20.0f, 1000.0f, 2000.0f});
    range.AddEntry({"low", 0.0f, 10.0f, 0.0f, 100.0f});
    struct Case {
        float In;
        std::string Id;
        float Out;
    };
    // 10.5 is a twentieth of the way through "high", so it gives 1000 + 0.05 * 1000 = 1050.
    const Case cases[] = {
        {10.0f, "low", 100.0f}, // 10 is not strictly above 10
        {10.5f, "high", 1050.0f},
        {-3.0f, "low", 0.0f}, // below every Min: the first entry, clamped to its Min
        {25.0f, "high", 2000.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(range.GetRange(c.In).Id, c.Id) << c.In;
        EXPECT_FLOAT_EQ(range.GetRangedValue(c.In), c.Out) << c.In;
    }
}

TEST(MappingRangeTest, SortKeepsTheOrderOfEqualMins) {
    MappingRange range;
    range.AddEntry({"b1", 10.0f, 20.0f, 0.0f, 1.0f});
    range.AddEntry({"a", 0.0f, 10.0f, 0.0f, 1.0f});
    range.AddEntry({"b2", 10.0f, 20.0f, 0.0f, 1.0f});
    range.AddEntry({"c", 30.0f, 40.0f, 0.0f, 1.0f});
    range.AddEntry({"b3", 10.0f, 20.0f, 0.0f, 1.0f});
    std::vector<std::string> ids;
    for (const MappingRangeEntry& e : range.GetEntries()) ids.push_back(e.Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b1", "b2", "b3", "c"}));
    // Three entries have Min 10, below 15, and the last of them wins. Insertion order therefore
    // decides the result, which is why the sort must be stable.
    EXPECT_EQ(range.GetRange(15.0f).Id, "b3");

    // The index counts in sorted order. In the order of adding, 3 would have been "c".
    range.DeleteEntry(3); // "b3"
    EXPECT_EQ(range.GetRange(15.0f).Id, "b2");
}

TEST(MappingRangeTest, SetEntriesSorts) {
    MappingRange range;
    range.SetEntries({{"c", 5.0f, 6.0f, 0.0f, 1.0f}, {"a", -1.0f, 0.0f, 0.0f, 1.0f}});
    EXPECT_EQ(range.GetEntries().front().Id, "a");
}

TEST(MappingRangeTest, EmptyMappingGivesZeroWithAnError) {
    Engine::Log::ScopedCapture log;
    MappingRange range;
    EXPECT_EQ(range.GetRangedValue(3.0f), 0.0f);
    // An empty mapping has no entry to fall back on, so the lookup logs once and the value is 0.
    EXPECT_EQ(log.Count("MappingRange: no entries"), 1);
}

} // namespace
