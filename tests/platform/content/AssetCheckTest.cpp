/*
 * Exercises the rule that an asset type attaches to its registration: when it runs, on which
 * instance, and how its verdict is reported and remembered. The rule registered for Budget copies
 * what it was given into the global seen and adds an error when spending exceeds income. The
 * fixture clears seen and writes one passing and one failing document to a temporary root before
 * each test. A test then loads, checks or validates that content and compares the errors with the
 * counters. Those counters are shared by the whole process, so tests depend on the reset or on
 * differences.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "TempContentRoot.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/ContentValidation.h"
#include "platform/scene/Object.h"

namespace {

using namespace Engine;

// A record whose rule spans two fields, in its asset form; counts its instances and its checks.
class Budget : public Asset {
public:
    int _income = 0;
    int _spending = 0;
    std::vector<int> _months; // a custom field
    std::shared_ptr<ContentTest::Palette> _palette;

    Budget() { ++Made; }
    // Counts constructions only and is never reset, so a test has to compare it with a value taken
    // beforehand.
    static inline int Made = 0;
};

// Inherits Budget's fields and its rule.
class TravelBudget : public Budget {
public:
    int _trips = 0;
};

// What the last check saw.
struct Seen {
    // Checks adds up over all calls since the last reset, while the other fields hold only what
    // the latest call saw.
    int Checks = 0;
    int Income = 0;
    std::vector<int> Months;
    bool PaletteStored = false;
};
// Global because the rule is registered once for the whole process and has to reach the current
// test's record.
Seen seen;

// A list of whole numbers; every element must be positive, reported below the list through the
// reader's error list.
std::optional<std::vector<int>> ReadMonths(const ValueReader& value) {
    std::vector<int> months;
    bool ok = true;
    for (const ValueReader& element : value.Array()) {
        // Empty when the element is not a whole number; reading goes on, so that one pass covers
        // every element.
        const std::optional<int> month = element.Int<int>();
        if (!month) {
            ok = false;
            continue;
        }
        if (*month < 1) {
            // The element's own pointer, such as /_months/1, names the bad entry and not the whole
            // list.
            value.Errors().Add(value.File(), element.Pointer(), "a month is numbered from 1");
            ok = false;
        }
        // A number below 1 is still appended, but ok is false by then and the list is dropped.
        months.push_back(*month);
    }
    // An empty result refuses the field, and with it the asset; a partial list is never handed on.
    if (!ok) return std::nullopt;
    return months;
}

const ComponentRegistry& Registry() {
    static const ComponentRegistry* registry = [] {
        auto* reg = new ComponentRegistry();
        ContentTest::RegisterTestTypes(*reg);
        reg->Asset<Budget>("Budget")
            .Int("_income", &Budget::_income, 0)
            .Int("_spending", &Budget::_spending, 0)
            .Custom<std::vector<int>>("_months", &Budget::_months, "a list of months", ReadMonths)
            .AssetRef("_palette", &Budget::_palette)
            .Validate([](const Budget& budget, ContentErrors& errors, std::string_view file) {
                // Counted before the comparison, so assets that pass are counted too.
                ++seen.Checks;
                seen.Income = budget._income;
                seen.Months = budget._months;
                seen.PaletteStored = budget._palette != nullptr;
                // Spending exactly the income is allowed; only going over it is an error.
                if (budget._spending > budget._income)
                    errors.Add(std::string(file), "/_spending",
                               "spends " + std::to_string(budget._spending) + " of " +
                                   std::to_string(budget._income));
            });
        // FieldsOf brings in Budget's fields together with its rule, so none is repeated here.
        // _trips may be left out of a document and is then 1.
        reg->Asset<TravelBudget>("TravelBudget").FieldsOf<Budget>().Int("_trips", &TravelBudget::_trips, 1);
        return reg;
    }();
    return *registry;
}

class AssetChecks : public ::testing::Test {
protected:
    void SetUp() override {
        // Left uncleared, seen would carry the counts of the test before into this one.
        seen = {};
        root.Write("config/palette.json", R"({"kind": "asset", "type": "Palette", "_main": [1, 0, 0]})");
        root.Write("config/fine.json", R"({"kind": "asset", "type": "Budget", "_income": 10, "_spending": 4,
                                          "_months": [1, 2], "_palette": "config/palette"})");
        root.Write("config/over.json",
                   R"({"kind": "asset", "type": "Budget", "_income": 3, "_spending": 5})");
    }

    TempContentRoot root;
};

TEST_F(AssetChecks, ACheckThatFindsProblemsRefusesTheAssetOnce) {
    ContentDatabase content(root.Root(), Registry());
    const int madeBefore = Budget::Made;
    // Each attempt has a fresh error list, so the second load must report the problem again
    // although the rule does not run again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ContentErrors errors;
        EXPECT_EQ(content.LoadAsset<Budget>("config/over", errors), nullptr);
        ASSERT_EQ(errors.Count(), 1u) << errors.Format();
        EXPECT_EQ(errors.Items()[0].Format(), "config/over.json:/_spending: spends 5 of 3");
    }
    // The refusal is remembered: judged once, on one instance.
    EXPECT_EQ(seen.Checks, 1);
    EXPECT_EQ(Budget::Made, madeBefore + 1);
}

TEST_F(AssetChecks, ChecksSeeValuesAndCustomFieldsBeforeReferences) {
    ContentDatabase content(root.Root(), Registry());
    ContentErrors errors;
    const auto budget = content.LoadAsset<Budget>("config/fine", errors);
    ASSERT_NE(budget, nullptr) << errors.Format();
    EXPECT_EQ(seen.Checks, 1);
    EXPECT_EQ(seen.Income, 10);
    EXPECT_EQ(seen.Months, (std::vector<int>{1, 2}));
    // The document names a palette, yet the pointer is still null while the rule runs. A rule
    // therefore cannot look into referenced assets.
    EXPECT_FALSE(seen.PaletteStored);
    // A passing asset gets its references afterwards and is shared without being judged again.
    EXPECT_EQ(budget->_palette, content.LoadAsset<ContentTest::Palette>("config/palette", errors));
    EXPECT_NE(budget->_palette, nullptr);
    // Compared by address: the second load returns the same instance.
    EXPECT_EQ(content.LoadAsset<Budget>("config/fine", errors), budget);
    EXPECT_EQ(seen.Checks, 1);
    EXPECT_TRUE(errors.Empty()) << errors.Format();
}

TEST_F(AssetChecks, CheckingADocumentJudgesAThrowawayInstance) {
    ContentDatabase content(root.Root(), Registry());
    // Taken before any check, so a throwaway instance, or a palette loaded along the way, that
    // stayed alive would show up as a difference.
    const int liveBefore = Detail::LiveObjectCount();
    ContentErrors errors;
    EXPECT_FALSE(content.CheckAsset("config/over", errors));
    ASSERT_EQ(errors.Count(), 1u) << errors.Format();
    EXPECT_EQ(errors.Items()[0].Pointer, "/_spending");
    // The same error list is passed on through the rest of the test, so its count must stay at 1
    // after this passing check.
    EXPECT_TRUE(content.CheckAsset("config/fine", errors));
    EXPECT_EQ(seen.Checks, 2);
    EXPECT_EQ(Detail::LiveObjectCount(), liveBefore); // nothing was kept, nothing else was made

    // Loading afterwards reuses the verdicts.
    EXPECT_NE(content.LoadAsset<Budget>("config/fine", errors), nullptr);
    // Refused from the remembered verdict, with its error going into a list that already holds it.
    EXPECT_EQ(content.LoadAsset<Budget>("config/over", errors), nullptr);
    EXPECT_EQ(seen.Checks, 2);
    EXPECT_EQ(errors.Count(), 1u) << errors.Format(); // the same error, merged
}

TEST_F(AssetChecks, ValidationReportsCheckProblems) {
    // The build file and its empty scene complete the root, leaving the overspent budget as the
    // only error. Neither refers to that asset, so validation must also judge assets that no scene
    // uses.
    root.Write("build.json", R"({"kind": "build", "scenes": [{"name": "App", "scene": "scenes/app"}]})");
    root.Write("scenes/app.json", R"({"kind": "scene", "objects": []})");
    const ContentErrors errors = ValidateContentRoot(root.Root(), Registry());
    ASSERT_EQ(errors.Count(), 1u) << errors.Format();
    EXPECT_EQ(errors.Items()[0].Format(), "config/over.json:/_spending: spends 5 of 3");
}

TEST_F(AssetChecks, DerivedTypesInheritTheChecksWithTheFields) {
    root.Write("config/trip.json",
               R"({"kind": "asset", "type": "TravelBudget", "_income": 1, "_spending": 2})");
    ContentDatabase content(root.Root(), Registry());
    ContentErrors errors;
    // No rule was registered for TravelBudget itself; the refusal can only come from the one on
    // Budget.
    EXPECT_EQ(content.LoadAsset<TravelBudget>("config/trip", errors), nullptr);
    ASSERT_EQ(errors.Count(), 1u) << errors.Format();
    EXPECT_EQ(errors.Items()[0].Format(), "config/trip.json:/_spending: spends 2 of 1");
}

TEST_F(AssetChecks, CustomHooksReportBelowTheirValue) {
    // The values at indexes 1 and 3 are below 1. Both must be reported, which needs the reader to
    // continue past the first.
    root.Write("config/months.json", R"({"kind": "asset", "type": "Budget", "_months": [3, 0, 5, -1]})");
    ContentDatabase content(root.Root(), Registry());
    ContentErrors errors;
    EXPECT_EQ(content.LoadAsset<Budget>("config/months", errors), nullptr);
    ASSERT_EQ(errors.Count(), 2u) << errors.Format();
    EXPECT_EQ(errors.Items()[0].Format(), "config/months.json:/_months/1: a month is numbered from 1");
    EXPECT_EQ(errors.Items()[1].Pointer, "/_months/3");
    // The list failed while the document was being read, a stage before the rule, so the rule must
    // not have run.
    EXPECT_EQ(seen.Checks, 0); // a refused document makes no instance to judge
}

} // namespace
