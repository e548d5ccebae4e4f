/*
 * Checks how `LayerTable` turns the `ignoreCollisions` list of a layers document into a symmetric
 * "do these two layers collide" question. Documents are built in memory from JSON text and handed
 * straight to `LayerTable::Read`, which gives a table or, on bad input, an empty result plus an
 * error with its pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content/LayerTable.h"

namespace {

using Engine::ContentDocument;
using Engine::ContentErrors;
using Engine::LayerTable;

// Fills in by hand what a loaded document would carry. `File` matters because errors are reported
// under it. The text must be valid JSON, since `parse` throws otherwise.
ContentDocument Document(const std::string& text) {
    ContentDocument document;
    document.Address = "layers";
    document.File = "layers.json";
    document.Root = nlohmann::json::parse(text);
    return document;
}

// `pairs` is pasted in as raw JSON, so a case can also pass something that isn't a list. The layer
// numbers 0, 9 and 12 are the ones used in the checks below.
std::string WithPairs(const std::string& pairs) {
    return R"({"kind": "layers", "layers": {"Default": 0, "Enemy": 9, "Bullet": 12}, "ignoreCollisions": )" +
           pairs + "}";
}

TEST(LayerTable, ListedPairsDoNotCollideInEitherOrderAndEverythingElseDoes) {
    ContentErrors errors;
    const auto table =
        LayerTable::Read(Document(WithPairs(R"([["Bullet", "Bullet"], ["Enemy", "Default"]])")), errors);
    ASSERT_TRUE(table) << errors.Format();
    EXPECT_FALSE(table->Collide(12, 12));
    EXPECT_FALSE(table->Collide(0, 9));
    EXPECT_FALSE(table->Collide(9, 0));
    EXPECT_TRUE(table->Collide(9, 12));
    // `Enemy` appears in a pair with `Default`, but that doesn't stop it from colliding with
    // itself; a layer ignores itself only when listed twice in one pair, like `Bullet`.
    EXPECT_TRUE(table->Collide(9, 9));
    EXPECT_TRUE(table->Collide(3, 31)) << "unnamed layers collide too";
    // `["Enemy", "Default"]` is 9 and 0, and is stored as {0, 9}. The pairs themselves stay in the
    // order of the document.
    const std::vector<std::pair<int, int>> expected = {{12, 12}, {0, 9}};
    EXPECT_EQ(table->GetIgnoredCollisions(), expected) << "each pair is kept lower layer first";

    // Leaving out the whole key is allowed and means that nothing is ignored, checked over all 32
    // by 32 combinations.
    const auto plain =
        LayerTable::Read(Document(R"({"kind": "layers", "layers": {"Default": 0, "Enemy": 9}})"), errors);
    ASSERT_TRUE(plain) << errors.Format();
    EXPECT_TRUE(plain->GetIgnoredCollisions().empty());
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) EXPECT_TRUE(plain->Collide(a, b)) << a << " / " << b;
}

TEST(LayerTable, BadCollisionPairsAreRefusedWithTheirPlace) {
    struct Case {
        const char* Name;
        std::string Pairs;
        std::string Pointer;
        std::string Fragment;
    };
    // The pointer is as narrow as the fault: the whole list, one pair, or one name in it. In the
    // last case the second pair is blamed, because both spellings come down to the same layers 9
    // and 12.
    const Case cases[] = {
        {"NotAList", R"({"Bullet": "Bullet"})", "/ignoreCollisions", "expected an array"},
        {"PairNotAList", R"(["Bullet"])", "/ignoreCollisions/0", "expected an array"},
        {"OneName", R"([["Bullet"]])", "/ignoreCollisions/0", "a pair of layer names"},
        {"ThreeNames", R"([["Bullet", "Enemy", "Default"]])", "/ignoreCollisions/0", "got 3 element(s)"},
        {"NotAName", R"([["Bullet", 12]])", "/ignoreCollisions/0/1", "expected a string"},
        {"UnknownName", R"([["Enemy", "Arrow"]])", "/ignoreCollisions/0/1",
         R"(unknown layer "Arrow" (known layers: Bullet, Default, Enemy))"},
        {"ListedTwiceReversed", R"([["Enemy", "Bullet"], ["Bullet", "Enemy"]])", "/ignoreCollisions/1",
         R"(the pair "Enemy" / "Bullet" is already listed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ContentErrors errors;
        // One bad pair refuses the whole table; no partly filled one is returned.
        EXPECT_FALSE(LayerTable::Read(Document(WithPairs(c.Pairs)), errors));
        ASSERT_EQ(errors.Count(), 1u) << errors.Format();
        EXPECT_EQ(errors.Items()[0].File, "layers.json");
        EXPECT_EQ(errors.Items()[0].Pointer, c.Pointer) << errors.Format();
        EXPECT_NE(errors.Items()[0].Message.find(c.Fragment), std::string::npos) << errors.Format();
    }
}

} // namespace
