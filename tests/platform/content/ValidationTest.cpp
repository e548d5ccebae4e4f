/*
 * Runs ValidateContentRoot over whole content folders and compares the errors it returns with an
 * expected list. ExpectErrors pairs the two lists by position, so the order of the report is
 * tested along with its contents. The sample content must give no errors, the "broken" data folder
 * is validated twice, without and with an extra document kind, and a small root written to a
 * temporary folder lacks its build list.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "TempContentRoot.h"
#include "platform/content/ContentValidation.h"

namespace {

using namespace Engine;
using namespace ContentTest;

// File and Pointer must match exactly, while Message need only occur somewhere in the real text.
struct ExpectedValidationError {
    std::string File;
    std::string Pointer;
    std::string Message; // fragment
};

void ExpectErrors(const ContentErrors& errors, const std::vector<ExpectedValidationError>& expected) {
    // A failed ASSERT leaves this helper at once, so the loop can't index past the end of a
    // shorter error list. The test that called it still goes on.
    ASSERT_EQ(errors.Items().size(), expected.size()) << errors.Format();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ContentError& got = errors.Items()[i];
        EXPECT_EQ(got.File, expected[i].File) << got.Format();
        EXPECT_EQ(got.Pointer, expected[i].Pointer) << got.Format();
        EXPECT_NE(got.Message.find(expected[i].Message), std::string::npos)
            << "expected \"" << expected[i].Message << "\" in " << got.Format();
    }
}

std::string Data(const std::string& folder) {
    return std::string(RAMPART_SOURCE_DIR) + "/tests/platform/content/data/" + folder;
}

TEST(Validation, SampleContentIsClean) {
    const ContentErrors errors = ValidateContentRoot(SampleRoot(), Registry());
    EXPECT_TRUE(errors.Empty()) << errors.Format();
}

TEST(Validation, ReportsEveryErrorOfABrokenFolderOnce) {
    // The list is split because order counts: these errors come before the one for level.json and
    // those of rest come after it, so each run can put its own level.json entry in between.
    const std::vector<ExpectedValidationError> common = {
        {"build.json", "/extra", R"(unknown field "extra")"},
        {"config/game.json", "/_palette", R"(cannot load asset "config/missing")"},
        {"config/missing", "", "no content document at"},
    };
    // The message for notes.json lists the kinds known to that run, so its tail is a parameter.
    // With the extra kind registered, the list ends in "level".
    const auto rest = [](const std::string& knownKinds) -> std::vector<ExpectedValidationError> {
        return {
            {"nokind.json", "/kind", R"(missing required field "kind")"},
            {"notes.json", "/kind", R"(unknown document kind "notes" (known kinds: )" + knownKinds + ")"},
            {"scenes/main.json", "/objects/0/components/0/_target",
             R"(object path "B" does not resolve: "A" has no child named "B")"},
            {"syntax.json", "", "line 2"},
            {"templates/enemy.json", "/layer", R"(unknown layer "Enemies")"},
            {"templates/enemy.json", "/components/0/type", R"(unknown component type "Helth")"},
            // The broken nested template's own errors are not repeated.
            {"templates/uses_enemy.json", "/children/0/template",
             R"(cannot load template "templates/enemy")"},
        };
    };

    std::vector<ExpectedValidationError> withoutLevels = common;
    withoutLevels.push_back({"level.json", "/kind", R"(unknown document kind "level")"});
    for (ExpectedValidationError& e : rest("template, asset, scene, build, layers")) withoutLevels.push_back(e);
    ExpectErrors(ValidateContentRoot(Data("broken"), Registry()), withoutLevels);

    // Game modules add kinds of their own.
    ValidationOptions options;
    // A document without "waves" reads as 0 and so fails the same check as one with 1 to 4 waves.
    options.ExtraKinds["level"] = [](const ContentDocument& document, ContentErrors& errors) {
        if (document.Root.value("waves", 0) < 5)
            errors.Add(document.File, "/waves", "a level needs at least 5 waves");
    };
    std::vector<ExpectedValidationError> withLevels = common;
    withLevels.push_back({"level.json", "/waves", "a level needs at least 5 waves"});
    for (ExpectedValidationError& e : rest("template, asset, scene, build, layers, level")) withLevels.push_back(e);
    ExpectErrors(ValidateContentRoot(Data("broken"), Registry(), options), withLevels);
}

TEST(Validation, AContentRootNeedsABuildList) {
    TempContentRoot content;
    // The layers file is there so that the absent build.json is the one error left to report.
    content.Write("layers.json", R"({"kind": "layers", "layers": {"Default": 0}})");
    const ContentErrors errors = ValidateContentRoot(content.Root(), Registry());
    ASSERT_EQ(errors.Count(), 1u) << errors.Format();
    EXPECT_EQ(errors.Items()[0].Format(),
              "build.json: missing: every content root needs a build list naming the scenes of the build");
}

} // namespace
