/*
 * Writes small JSON trees into a temporary root and drives `ContentLibrary` over them: loading by
 * address, refusing bad addresses, sharing loaded documents and validating a whole root. Each test
 * fills the root first, builds a library on it and passes a `ContentErrors` collector into the
 * calls; a failed load returns null and adds to that collector. Errors pile up in the collector
 * across calls, so tests either start a fresh one or count what earlier calls left. The library
 * also remembers results, so a later change on disk is not seen through the same instance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempContentRoot.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldDef.h"

namespace {

using namespace Engine;

// An address is the path below the root without `.json`. The document keeps three views of where
// it came from: the address as asked for, the root-relative file name with its extension, and the
// resolved path on disk.
TEST(ContentLibrary, AddressesMapToDocumentsUnderTheRoot) {
    TempContentRoot content;
    content.Write("templates/enemy_simple.json", R"({"name": "enemy"})");
    content.Write("config/game.json", R"({"coins": 5})");
    ContentLibrary library(content.Root());
    ContentErrors errors;

    const auto enemy = library.Load("templates/enemy_simple", errors);
    ASSERT_NE(enemy, nullptr) << errors.Format();
    EXPECT_EQ(enemy->Address, "templates/enemy_simple");
    EXPECT_EQ(enemy->File, "templates/enemy_simple.json");
    EXPECT_EQ(enemy->Root["name"], "enemy");
    const auto game = library.Load("config/game", errors);
    ASSERT_NE(game, nullptr) << errors.Format();
    // `Path` is compared in canonical form, with symlinks resolved, so the check also holds when
    // the root itself is reached through a link.
    EXPECT_EQ(game->Path, std::filesystem::canonical(content.Root() / "config/game.json"));
    EXPECT_TRUE(errors.Empty());
}

TEST(ContentLibrary, AddressesThatLeaveTheRootOrAreMalformedAreRefused) {
    TempContentRoot content;
    // The files outside the root exist and hold valid JSON. The absolute address and both links
    // would therefore lead to readable documents, and a null result can't be put down to a missing
    // file.
    TempContentRoot::WriteFile(content.Outside() / "secret.json", R"({"secret": 1})");
    TempContentRoot::WriteFile(content.Outside() / "x.json", R"({"x": 1})");
    // Several malformed spellings below point at this existing document. They have to be refused
    // for their form alone, although a tolerant path lookup could find the file.
    content.Write("templates/inside.json", R"({})");
    std::filesystem::create_symlink(content.Outside() / "secret.json", content.Root() / "escape.json");
    // A link on a folder is a separate case: `linked/x` has no odd part in its text, and only
    // resolving the path shows that it ends outside the root.
    std::filesystem::create_directory_symlink(content.Outside(), content.Root() / "linked");
    // A symlink that stays inside the root is fine.
    std::filesystem::create_symlink(content.Root() / "templates/inside.json", content.Root() / "alias.json");

    // One refused address and the part of the message that tells which rule refused it.
    struct Case {
        std::string Address;
        std::string Message; // fragment
    };
    const std::vector<Case> cases = {
        {"../outside/x", "an address must not contain '..'"},
        {"templates/../../outside/x", "an address must not contain '..'"},
        {"/etc/passwd", "an address must be relative to the content root"},
        {(content.Outside() / "x").string(), "an address must be relative to the content root"},
        {"templates\\inside", "not '\\'"},
        {"", "an address must not be empty"},
        {"./templates/inside", "an address must not contain '.' folders"},
        {"templates//inside", "empty folder names"},
        {"c:templates/inside", "an address must not contain ':'"},
        {"templates/inside.json", "without its .json extension"},
        {"escape", "outside the content root"},
        {"linked/x", "outside the content root"},
        {"templates/missing", "no content document at"},
    };
    ContentLibrary library(content.Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        // A new collector per case makes the count of one below belong to this address alone.
        ContentErrors errors;
        EXPECT_EQ(library.Load(c.Address, errors), nullptr);
        // Exactly one error is expected even for an address that breaks a rule and also names no
        // file. The assertion also guards the `Items()[0]` reads that follow.
        ASSERT_EQ(errors.Count(), 1u) << errors.Format();
        EXPECT_EQ(errors.Items()[0].File, c.Address) << "the error names the address";
        // The pointer is empty because the fault concerns the document as a whole; no place inside
        // its JSON is involved.
        EXPECT_EQ(errors.Items()[0].Pointer, "");
        EXPECT_NE(errors.Items()[0].Message.find(c.Message), std::string::npos) << errors.Format();
    }
    ContentErrors errors;
    EXPECT_NE(library.Load("alias", errors), nullptr) << errors.Format();
}

// A library caches by address, successes and refusals alike. Each file is rewritten between two
// loads to prove that the second load does not read it again.
TEST(ContentLibrary, LoadsEachAddressOnceAndSharesIt) {
    TempContentRoot content;
    content.Write("config/game.json", R"({"coins": 5})");
    content.Write("config/broken.json", R"({"coins": 5, "coins": 6})");
    ContentLibrary library(content.Root());
    ContentErrors errors;
    const auto first = library.Load("config/game", errors);
    ASSERT_NE(first, nullptr);
    content.Write("config/game.json", R"({"coins": 99})");
    const auto second = library.Load("config/game", errors);
    // Comparing raw pointers shows that both callers share one object; equal contents alone would
    // also pass for a second parse.
    EXPECT_EQ(first.get(), second.get()) << "the same document, not a reload";
    EXPECT_EQ(second->Root["coins"], 5);

    // A refused document stays refused, and every caller learns why.
    EXPECT_EQ(library.Load("config/broken", errors), nullptr);
    // The file is now valid, yet the same library keeps its first verdict. Picking up the repair
    // takes a new library.
    content.Write("config/broken.json", R"({"coins": 5})");
    EXPECT_EQ(library.Load("config/broken", errors), nullptr);
    // The same line appears twice because the remembered error is added to the collector on each
    // call, so a caller that comes second is not left with a bare null.
    EXPECT_EQ(errors.Format(), "config/broken.json:/coins: duplicate key \"coins\"\n"
                               "config/broken.json:/coins: duplicate key \"coins\"\n");
}

// Bad documents of different kinds sit side by side, to show that one failure does not stop the
// pass over the rest.
TEST(ContentLibrary, ValidateAllLoadsEveryDocumentAndCollectsEveryError) {
    TempContentRoot content;
    content.Write("build.json", R"({"scenes": ["scenes/app", "scenes/game"]})");
    // 1e400 is valid JSON syntax but exceeds the largest double, about 1.8e308, so it is refused
    // when the document loads, before any schema looks at it.
    content.Write("config/game.json", R"({"coins": 5, "speed": 1e400})");
    // Two different keys are repeated in one document, so loading has to go on after the first
    // duplicate to report both.
    content.Write("templates/enemy.json", R"({"hp": 3, "hp": 4, "name": "a", "name": "b"})");
    content.Write("templates/arrow.json", R"({"hp": 1, "colour": [1, 0, 0]})");
    content.Write("templates/readme.txt", "not content");
    TempContentRoot::WriteFile(content.Outside() / "x.json", "{}");
    std::filesystem::create_symlink(content.Outside() / "x.json", content.Root() / "templates/escape.json");

    ContentLibrary library(content.Root());
    ContentErrors listErrors;
    // The list is sorted and leaves out the `.txt` file. The escaping link is still listed without
    // an error: listing names candidates, and the refusal comes when the address is loaded.
    EXPECT_EQ(library.ListAddresses(listErrors),
              (std::vector<std::string>{"build", "config/game", "templates/arrow", "templates/enemy",
                                        "templates/escape"}));
    EXPECT_TRUE(listErrors.Empty());

    // A schema check stands in for the component registry: templates must only hold "hp".
    const DocumentCheck check = [](const ContentDocument& document, ContentErrors& errors) {
        // Only templates have a schema here; `build` and `config/game` pass through unchecked.
        if (!document.Address.starts_with("templates/")) return;
        ObjectReader reader = document.Read(errors);
        // The values are dropped, since only the errors matter. Unknown fields are reported when
        // `reader` goes out of scope at the end of the lambda, which is how `colour` is caught.
        ReadFields(reader, std::vector<FieldDef>{FieldDef::Int("hp", 1, 1, 10).MakeRequired()});
    };
    const ContentErrors errors = library.ValidateAll(check);
    // Five errors: one for `speed`, one for `colour`, two duplicates in `enemy` and one for the
    // escaping link. The check is not run on refused documents, otherwise `name` in `enemy` would
    // add an unknown field error.
    ASSERT_EQ(errors.Count(), 5u) << errors.Format();
    const std::string text = errors.Format();
    EXPECT_NE(text.find("config/game.json:/speed: expected a finite number, got 1e400"), std::string::npos)
        << text;
    EXPECT_NE(text.find("templates/arrow.json:/colour: unknown field \"colour\""), std::string::npos) << text;
    EXPECT_NE(text.find("templates/enemy.json:/hp: duplicate key \"hp\""), std::string::npos) << text;
    EXPECT_NE(text.find("templates/enemy.json:/name: duplicate key \"name\""), std::string::npos) << text;
    EXPECT_NE(text.find("templates/escape: the address leads to"), std::string::npos) << text;

    // The free function does the same for a fresh root; clean content gives no errors.
    TempContentRoot clean;
    clean.Write("templates/ok.json", R"({"hp": 2})");
    EXPECT_TRUE(ValidateContent(clean.Root(), check).Empty());
    // Equal text from a second run also pins the order of the errors, not just their number.
    EXPECT_EQ(ValidateContent(content.Root(), check).Format(), text);
}

// A root that doesn't exist can still be given to the constructor; the problem shows up as an
// error in each later call.
TEST(ContentLibrary, MissingRootIsReportedNotFatal) {
    TempContentRoot content;
    const std::filesystem::path missing = content.Root() / "nope";
    ContentLibrary library(missing);
    ContentErrors errors;
    EXPECT_TRUE(library.ListAddresses(errors).empty());
    EXPECT_EQ(errors.Count(), 1u);
    EXPECT_EQ(library.Load("config/game", errors), nullptr);
    ASSERT_EQ(errors.Count(), 2u);
    // Index 1 is the error from `Load`, because the collector still holds the one from
    // `ListAddresses` at index 0.
    EXPECT_NE(errors.Items()[1].Message.find("the content root"), std::string::npos) << errors.Format();
}

} // namespace
