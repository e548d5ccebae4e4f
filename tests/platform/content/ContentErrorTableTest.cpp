/*
 * Runs a table of broken content through the content database and compares the full error report
 * of each case. A case writes its documents into a temporary root, makes one kind of load, and
 * must be refused with the listed errors in the listed order, each at its file and JSON pointer.
 * The count has to match too, so an extra follow-up error fails a case just as a missing one does.
 * Template cases are loaded a second time to show that the refusal is repeated word for word.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "TempContentRoot.h"
#include "platform/content/ContentDatabase.h"

namespace {

using namespace Engine;
using namespace ContentTest;

// Chooses which database call a case makes. A new value needs its own branch in the switch of the
// test, or loaded would stay false and the case would seem refused.
enum class Load { Template, Asset, Scene, Build };

// File is normally the path with its extension. When no document exists at an address, it is the
// bare address with an empty Pointer, as with "config/missing", since there is no file to point
// into.
struct ExpectedTableError {
    std::string File;
    std::string Pointer;
    std::string Message; // fragment of the message
};

// One load that must fail. Address has no extension, unlike the paths in Files, and is left empty
// for build cases because that load takes no address.
struct Case {
    std::string Name;
    std::map<std::string, std::string> Files; // relative path -> text
    Load What;
    std::string Address;
    // Must be complete, since the test compares the number of errors before it looks at any of
    // them.
    std::vector<ExpectedTableError> Errors; // every error the load reports, in order
};

// A template "t" with the given object members around a root object named "Root".
std::string Template(const std::string& members) {
    // The members are pasted in as raw JSON, so they must form a valid list without a trailing
    // comma. For example "layer": "Enemies" gives {"kind": "template", "name": "Root", "layer":
    // "Enemies"}. The name matters too, as some messages quote it, such as "Root" has 2 children
    // named "A".
    return R"({"kind": "template", "name": "Root", )" + members + "}";
}

// A valid layers document for the case that misspells a layer. Its two names are the ones the
// expected message lists as known. The case with a broken layers document writes its own.
const std::string kLayers = R"({"kind": "layers", "layers": {"Default": 0, "Enemy": 8}})";
const std::string kHealth = R"({"type": "Health"})";

// Builds the table when the suite is set up. Pointers count array elements from 0, so
// /components/0/_waypoints/1 is the second waypoint of the first component. When a document fails
// because of another one, the referring document's "cannot load" error comes first and the cause
// follows it. Several cases hold more than one mistake on purpose, to show that loading goes on
// after the first: WrongFieldTypes has three bad fields in one component and expects three errors.
std::vector<Case> Cases() {
    // Cycles are reported where they close. Loading templates/a reaches templates/b, whose child
    // names templates/a again, so b gets the cycle error with the whole path and a gets "cannot
    // load". Only nesting counts: in ProviderOfNeitherKind the template lists itself in
    // "_prefabs", and no cycle is expected. Bad layers are likewise kept apart from bad uses: with
    // a broken layers document, "Enemy" is reported as impossible to check, not as unknown.
    return {
        {"UnknownComponentType",
         {{"templates/t.json", Template(R"("components": [{"type": "Helth", "_maxHealth": 5}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/type",
           R"(unknown component type "Helth" (did you mean "Health"?))"}}},
        {"AssetTypeAsComponent",
         {{"templates/t.json", Template(R"("components": [{"type": "GameConfig"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/type",
           R"("GameConfig" is an asset type, not a component type)"}}},
        {"UnknownField",
         {{"templates/t.json", Template(R"("components": [{"type": "Health", "_maxHP": 5}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_maxHP", R"(unknown field "_maxHP")"}}},
        {"UnknownObjectMember",
         {{"templates/t.json", Template(R"("children": [{"name": "A", "postion": [0, 0, 0]}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/children/0/postion",
           R"(unknown field "postion" (did you mean "position"?))"}}},
        {"WrongFieldTypes",
         {{"templates/t.json",
           Template(
               R"("components": [{"type": "Health", "_maxHealth": "lots", "_regen": 11, "_armor": "Paper"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_maxHealth", R"(expected an integer in [1, 1000], got "lots")"},
          {"templates/t.json", "/components/0/_regen", "expected a number in [0, 10], got 11"},
          {"templates/t.json", "/components/0/_armor",
           R"(expected one of "Light" (0), "Heavy" (1), got "Paper")"}}},
        {"CustomFieldHook",
         {{"templates/t.json", Template(R"("components": [{"type": "Mover", "_range": "far"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_range", R"(expected a range "min..max", got "far")"}}},
        {"BadReferencePath",
         {{"templates/t.json",
           Template(
               R"("components": [{"type": "Mover", "_target": "Body/Hed"}], "children": [{"name": "Body"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_target",
           R"(object path "Body/Hed" does not resolve: "Body" has no child named "Hed")"}}},
        {"PathLeavesTheTemplate",
         {{"templates/t.json",
           Template(R"("components": [{"type": "Mover", "_waypoints": [".", "../Other"]}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_waypoints/1",
           R"(object path "../Other" leads out of the template)"}}},
        {"AmbiguousPath",
         {{"templates/t.json", Template(R"("components": [{"type": "Mover", "_target": "A"}],
                                           "children": [{"name": "A"}, {"name": "A"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_target",
           R"(object path "A" is ambiguous: "Root" has 2 children named "A")"}}},
        {"ReferenceToAMissingComponent",
         {{"templates/t.json", Template(R"("components": [{"type": "Mover", "_health": {"object": "Body"}}],
                                           "children": [{"name": "Body", "components": [{"type": "Mover"}]}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_health", R"("Body" has no Health component)"}}},
        {"ComponentReferenceOfTheWrongType",
         {{"templates/t.json",
           Template(R"("components": [{"type": "Mover", "_allies": [{"object": ".", "type": "Mover"}]}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_allies/0/type", "a Mover is not a Health"}}},
        {"UnknownLayer",
         {{"layers.json", kLayers}, {"templates/t.json", Template(R"("layer": "Enemies")")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/layer", R"(unknown layer "Enemies" (known layers: Default, Enemy))"}}},
        {"MissingAssetAddress",
         {{"templates/t.json",
           Template(R"("components": [{"type": "Mover", "_config": "config/missing"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_config", R"(cannot load asset "config/missing")"},
          {"config/missing", "", "no content document at"}}},
        {"AssetOfTheWrongType",
         {{"config/palette.json", R"({"kind": "asset", "type": "Palette"})"},
          {"templates/t.json",
           Template(R"("components": [{"type": "Mover", "_config": "config/palette"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_config",
           R"(asset "config/palette" is a Palette, not a GameConfig)"}}},
        {"MissingNestedTemplate",
         {{"templates/t.json", Template(R"("children": [{"template": "templates/none", "name": "X"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/children/0/template", R"(cannot load template "templates/none")"},
          {"templates/none", "", "no content document at"}}},
        {"TemplateCycle",
         {{"templates/a.json", R"({"kind": "template", "children": [{"template": "templates/b"}]})"},
          {"templates/b.json", R"({"kind": "template", "children": [{"template": "templates/a"}]})"}},
         Load::Template,
         "templates/a",
         {{"templates/a.json", "/children/0/template", R"(cannot load template "templates/b")"},
          {"templates/b.json", "/children/0/template",
           "template cycle: templates/a -> templates/b -> templates/a"}}},
        {"TemplateContainingItself",
         {{"templates/a.json",
           R"({"kind": "template", "children": [{"name": "X", "children": [{"template": "templates/a"}]}]})"}},
         Load::Template,
         "templates/a",
         {{"templates/a.json", "/children/0/children/0/template",
           "template cycle: templates/a -> templates/a"}}},
        {"AssetCycle",
         {{"config/p1.json", R"({"kind": "asset", "type": "Palette", "_next": "config/p2"})"},
          {"config/p2.json", R"({"kind": "asset", "type": "Palette", "_next": "config/p1"})"}},
         Load::Asset,
         "config/p1",
         {{"config/p1.json", "/_next", R"(cannot load asset "config/p2")"},
          {"config/p2.json", "/_next", "asset cycle: config/p1 -> config/p2 -> config/p1"}}},
        {"EmptyRequiredList",
         {{"templates/t.json",
           Template(R"("components": [{"type": "Spawner", "_prefabs": []}, {"type": "Spawner"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_prefabs", "expected a non-empty array, got an empty array"},
          {"templates/t.json", "/components/1/_prefabs", R"(missing required field "_prefabs")"}}},
        {"ProviderOfNeitherKind",
         {{"templates/t.json", Template(R"("components": [{"type": "Spawner", "_prefabs": ["templates/t"],
                                                           "_providers": [5, {"object": ".", "type": "Spawner"}]}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/components/0/_providers/0",
           "expected an asset address or a component reference"},
          {"templates/t.json", "/components/0/_providers/1/type", "a Spawner is not an IProvider"}}},
        {"DocumentOfAnotherKind",
         {{"config/game.json", R"({"kind": "asset", "type": "GameConfig"})"},
          {"templates/t.json", Template(R"("children": [{"template": "config/game"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/children/0/template", R"(cannot load template "config/game")"},
          {"config/game.json", "/kind", R"(expected a template document, got kind "asset")"}}},
        {"ChildWithoutAName",
         {{"templates/t.json", Template(R"("children": [{"tag": "X"}, {"name": "a/b"}])")}},
         Load::Template,
         "templates/t",
         {{"templates/t.json", "/children/0/name", R"(missing required field "name")"},
          {"templates/t.json", "/children/1/name", "an object name must not contain '/'"}}},
        {"UnknownAssetType",
         {{"config/x.json", R"({"kind": "asset", "type": "Pallete", "_main": [1, 0, 0]})"}},
         Load::Asset,
         "config/x",
         {{"config/x.json", "/type", R"(unknown asset type "Pallete" (did you mean "Palette"?))"}}},
        {"ScenePathsStayInsideTheScene",
         {{"scenes/s.json", R"({"kind": "scene", "objects": [{"name": "A", "components": [{"type": "Mover",
                                 "_target": "..", "_waypoints": ["../..", "../B"]}]}]})"}},
         Load::Scene,
         "scenes/s",
         {{"scenes/s.json", "/objects/0/components/0/_target",
           R"(object path ".." names the scene, not an object)"},
          {"scenes/s.json", "/objects/0/components/0/_waypoints/0",
           R"(object path "../.." leads out of the scene)"},
          {"scenes/s.json", "/objects/0/components/0/_waypoints/1",
           R"(object path "../B" does not resolve: the scene has no child named "B")"}}},
        {"BrokenLayersDocument",
         {{"layers.json", R"({"kind": "layers", "layers": {"Default": 0, "Enemy": 0, "Far": 40}})"},
          {"templates/t.json", Template(R"("layer": "Enemy")")}},
         Load::Template,
         "templates/t",
         {{"layers.json", "/layers/Enemy", R"(layer 0 is already named "Default")"},
          {"layers.json", "/layers/Far", "expected an integer in [0, 31], got 40"},
          {"templates/t.json", "/layer", R"(cannot check layer "Enemy": the layers document has errors)"}}},
        {"EmptyBuildList",
         {{"build.json", R"({"kind": "build", "scenes": []})"}},
         Load::Build,
         "",
         {{"build.json", "/scenes", "expected a non-empty array, got an empty array"}}},
        {"BuildListNamingOtherDocuments",
         {{"build.json", R"({"kind": "build", "scenes": [{"name": "A", "scene": "templates/t"},
                                                          {"name": "A", "scene": "scenes/none"}]})"},
          {"templates/t.json", Template(R"("tag": "X")")}},
         Load::Build,
         "",
         {{"build.json", "/scenes/0/scene",
           R"("templates/t" is not a scene document (its kind is "template"))"},
          {"build.json", "/scenes/1/name", R"(the scene name "A" is used twice)"},
          {"build.json", "/scenes/1/scene", R"(cannot load scene "scenes/none")"},
          {"scenes/none", "", "no content document at"}}},
    };
}

class BrokenContent : public ::testing::TestWithParam<Case> {};

// Writes the documents, makes the one load the case asks for and compares the report entry by
// entry.
TEST_P(BrokenContent, IsRefusedWithEveryErrorAtItsPointer) {
    const Case& c = GetParam();
    TempContentRoot content;
    // The documents are on disk before the database is created, so the load sees the finished set
    // whatever order the map gives.
    for (const auto& [path, text] : c.Files) content.Write(path, text);
    ContentDatabase database(content.Root(), Registry());
    ContentErrors errors;
    // Turns the different results of the calls, pointers and a plain bool, into one answer that
    // can be checked once below.
    bool loaded = false;
    switch (c.What) {
    case Load::Template:
        loaded = database.LoadTemplate(c.Address, errors) != nullptr;
        break;
    case Load::Asset:
        loaded = database.LoadAsset(c.Address, errors) != nullptr;
        break;
    case Load::Scene:
        // Scenes are checked rather than loaded, so this call gives a bool and no object to
        // compare with null.
        loaded = database.CheckScene(c.Address, errors);
        break;
    case Load::Build:
        // Takes only the error list: the build settings come from build.json at the content root.
        loaded = database.LoadBuildSettings(errors) != nullptr;
        break;
    }
    EXPECT_FALSE(loaded);
    // Ends the test on a mismatch and prints the real report, because the loop below would
    // otherwise index past the shorter list.
    ASSERT_EQ(errors.Items().size(), c.Errors.size()) << errors.Format();
    for (std::size_t i = 0; i < c.Errors.size(); ++i) {
        // Errors are matched by position, so a change in the order in which the loader walks a
        // document shows up here even if the same errors are found.
        const ContentError& got = errors.Items()[i];
        EXPECT_EQ(got.File, c.Errors[i].File) << got.Format();
        EXPECT_EQ(got.Pointer, c.Errors[i].Pointer) << got.Format();
        // Looks for a fragment, which keeps the table short and lets the rest of the wording
        // change. Since find gives npos when the text is absent, the check is for anything else.
        EXPECT_NE(got.Message.find(c.Errors[i].Message), std::string::npos)
            << "expected \"" << c.Errors[i].Message << "\" in " << got.Format();
    }

    // A refusal is remembered: asking again gives the same errors.
    ContentErrors again;
    // Only template cases are asked twice; for assets, scenes and build lists the second list
    // stays empty and is not checked.
    if (c.What == Load::Template) {
        EXPECT_EQ(database.LoadTemplate(c.Address, again), nullptr);
        // Compares the whole formatted text, so the second report must repeat the messages in full
        // and in the same order, not just fail again.
        EXPECT_EQ(again.Format(), errors.Format());
    }
}

// The case name becomes part of the test name. GoogleTest needs it to be unique in the table and
// made of letters, digits and underscores only, so a name with spaces or dashes would not be
// accepted.
INSTANTIATE_TEST_SUITE_P(Table, BrokenContent, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.Name; });

} // namespace
