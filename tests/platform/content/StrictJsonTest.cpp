/*
 * Checks the strict JSON parser and the library that reads files through it. Broken texts run
 * through one table that fixes the number of errors, their order, their JSON pointers and a
 * fragment of each message. Further tests sit right at the depth and size limits, to show that the
 * limit itself is allowed and one step more is refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempContentRoot.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/StrictJson.h"

namespace {

using Engine::ContentErrors;
using Engine::ParseLimits;
using Engine::ParseStrictJson;

// `Nested(3)` gives "[[[]]]": `depth` arrays, each the first element of the one around it.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// `ZeroPointer(2)` gives "/0/0", and a depth of 0 gives the empty pointer, which names the
// document root.
std::string ZeroPointer(int depth) {
    std::string p;
    for (int i = 0; i < depth; ++i) p += "/0";
    return p;
}

// The pointer is compared exactly, but the message just has to contain the fragment, so its
// remaining wording may change freely.
struct BrokenDocument {
    const char* Name;
    std::string Text;
    std::vector<std::pair<std::string, std::string>> Errors; // pointer, message fragment (in order)
};

TEST(StrictJson, BrokenDocumentsAreRefusedWithEveryProblemNamed) {
    // Positions count from 1: in `{"waves": [1, 2, x]}` the `x` is character 18. Pointers escape
    // "/" inside a key as "~1", so key "x/y" is reported at "/x~1y". The 65th nested array is
    // element 0 of the 64th, which puts the depth error at 64 times "/0"; the far deeper text must
    // stop at the same place. 1e400 is valid JSON syntax but too large for a double.
    const std::vector<BrokenDocument> cases = {
        {"trailing comma",
         "{\n  \"a\": 1,\n}",
         {{"", "line 3, column 1: syntax error while parsing object key"}}},
        {"bad literal on line 3",
         "{\n  \"a\": 1,\n  \"b\": tru\n}",
         {{"/b", "line 3, column 11: syntax error while parsing value - invalid literal"}}},
        {"bad element inside an array",
         "{\"waves\": [1, 2, x]}",
         {{"/waves/2", "line 1, column 18: syntax error"}}},
        {"missing comma",
         "{\"a\": 1 \"b\": 2}",
         {{"", "syntax error while parsing object - unexpected string"}}},
        {"empty text",
         "",
         {{"", "line 1, column 1: syntax error while parsing value - unexpected end of input"}}},
        {"text after the document",
         "{} {}",
         {{"", "syntax error while parsing value - unexpected '{'; expected end"}}},
        {"ill-formed UTF-8", "{\"a\": \"\xff\"}", {{"/a", "ill-formed UTF-8 byte; last read: '\"<0xFF>'"}}},
        {"duplicate keys, all of them",
         "{\"enemy\": {\"hp\": 1, \"hp\": 2}, \"x/y\": 1, \"x/y\": 2}",
         {{"/enemy/hp", "duplicate key \"hp\""}, {"/x~1y", "duplicate key \"x/y\""}}},
        {"overflowing number",
         "{\"speed\": 1e400}",
         {{"/speed", "expected a finite number, got 1e400 (line 1"}}},
        {"overflowing negative number",
         "{\"a\": [0, -1e400]}",
         {{"/a/1", "expected a finite number, got -1e400 (line 1"}}},
        {"one level too deep", Nested(65), {{ZeroPointer(64), "nesting deeper than 64 levels"}}},
        {"far too deep", Nested(200000), {{ZeroPointer(64), "nesting deeper than 64 levels"}}},
    };
    for (const BrokenDocument& c : cases) {
        SCOPED_TRACE(c.Name);
        ContentErrors errors;
        EXPECT_FALSE(ParseStrictJson(c.Text, "doc.json", ParseLimits{}, errors).has_value());
        // An assertion that stops the test, because the loop below indexes `Items()` by the
        // expected count.
        ASSERT_EQ(errors.Count(), c.Errors.size()) << errors.Format();
        for (std::size_t i = 0; i < c.Errors.size(); ++i) {
            EXPECT_EQ(errors.Items()[i].File, "doc.json");
            EXPECT_EQ(errors.Items()[i].Pointer, c.Errors[i].first) << errors.Format();
            EXPECT_NE(errors.Items()[i].Message.find(c.Errors[i].second), std::string::npos)
                << errors.Format();
        }
    }
}

TEST(StrictJson, AcceptsDocumentsAtTheLimits) {
    ContentErrors errors;
    EXPECT_TRUE(ParseStrictJson(Nested(64), "doc.json", ParseLimits{}, errors).has_value())
        << errors.Format();

    // Keys that merely look alike, and the same key in different objects, are not duplicates.
    const auto doc = ParseStrictJson(R"({"a": {"k": 1}, "b": {"k": 2}, "k": 3, "K": 4, "big": 1.7e308})",
                                     "doc.json", ParseLimits{}, errors);
    // 1.7e308 is accepted because it lies just below the largest double, about 1.8e308.
    ASSERT_TRUE(doc.has_value()) << errors.Format();
    EXPECT_EQ((*doc)["b"]["k"], 2);
    EXPECT_EQ((*doc)["K"], 4);

    // At most 1024 bytes and 2 levels. In `{"a": [1]}` the object is level 1 and the array level
    // 2; a further array inside it is level 3 and is reported at "/a/0".
    const ParseLimits shallow{1024, 2};
    EXPECT_TRUE(ParseStrictJson(R"({"a": [1]})", "doc.json", shallow, errors).has_value());
    EXPECT_FALSE(ParseStrictJson(R"({"a": [[1]]})", "doc.json", shallow, errors).has_value());
    // `errors` has been passed to all the parses above, so a count of one also shows that the
    // accepted documents added nothing.
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.Items()[0].Format(), "doc.json:/a/0: nesting deeper than 2 levels");
}

TEST(StrictJson, LibraryRefusesOversizedFilesUnreadAndNonObjectRoots) {
    TempContentRoot content;
    // Six characters before the spaces, 200 spaces and the "x" make 207 bytes. A syntax error in
    // the result would reveal that the text had been parsed.
    content.Write("big.json", "{\"a\": " + std::string(200, ' ') + "x"); // broken too: must not be parsed
    // 6 + 120 + 2 = 128 bytes, so a file exactly as large as the limit must load.
    content.Write("fits.json", "{\"a\": " + std::string(128 - 8, ' ') + "1}"); // exactly 128 bytes
    content.Write("list.json", "[1, 2]");
    Engine::ContentLibrary library(content.Root(), ParseLimits{128, 64});

    ContentErrors errors;
    EXPECT_EQ(library.Load("big", errors), nullptr);
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.Items()[0].Format(), "big.json: document is 207 bytes; the limit is 128 bytes");

    ContentErrors fitsErrors;
    EXPECT_NE(library.Load("fits", fitsErrors), nullptr) << fitsErrors.Format();

    ContentErrors listErrors;
    // The text is valid JSON; it is the library that insists on an object at the root.
    EXPECT_EQ(library.Load("list", listErrors), nullptr);
    ASSERT_EQ(listErrors.Count(), 1u);
    EXPECT_EQ(listErrors.Items()[0].Format(),
              "list.json: expected an object at the document root, got an array of 2 elements");
}

} // namespace
