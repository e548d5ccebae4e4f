/*
 * Checks the typed reading layer over parsed JSON, from single values up to whole schemas. An
 * `ObjectReader` hands out a `ValueReader` for a field, the typed read returns a value or records
 * an error with a JSON pointer, and finishing the object reports the members nobody asked for.
 * `ReadFields` drives the same readers from a list of `FieldDef` and fills in defaults. Nothing
 * throws on bad content: reading goes on and the errors gather in a shared `ContentErrors`, whose
 * order and exact text the tests compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/ContentReader.h"
#include "platform/content/FieldDef.h"

namespace {

using namespace Engine;
using Json = nlohmann::json;

// Shared by the enum reads and the schema below. Content may name an option by its text or by its
// number, so "Walk" and 1 mean the same.
const std::vector<EnumOption> Moves = {{"Idle", 0}, {"Walk", 1}};

// One row of the table of bad values: the JSON to read, the typed read to try on it, and the
// single error that has to come out.
struct BadValue {
    const char* Value;                            // JSON text of member "v"
    std::function<bool(const ValueReader&)> Read; // true when the read produced a value
    // For a composite value the pointer goes down to the part at fault: in `[1, "a", 3]` the error
    // is at `/v/1`, while an array of the wrong length is blamed on `/v` itself.
    std::string Pointer;
    // Compared in full, so changing the wording of a reader's message means changing this table
    // too.
    std::string Message;
};

TEST(ContentReader, ValuesOfTheWrongKindAreReportedWithPointerAndExpectation) {
    // The integers are picked to catch silent narrowing: 4294967297 is 2^32 + 1 and would become 1
    // in 32 bits, and 18446744073709551615 would become -1 as a signed 64-bit value. 1e300 is a
    // finite double but too large for a float. The lambdas take `auto&`, which makes the reader's
    // type dependent, so `Int<...>` has to be written with `template`.
    const std::vector<BadValue> cases = {
        {"1e21", [](auto& v) { return v.template Int<int>().has_value(); }, "/v",
         "expected an integer in [-2147483648, 2147483647], got 1e+21"},
        {"4294967297", [](auto& v) { return v.template Int<int>().has_value(); }, "/v",
         "expected an integer in [-2147483648, 2147483647], got 4294967297"},
        {"1.5", [](auto& v) { return v.template Int<int>().has_value(); }, "/v",
         "expected an integer in [-2147483648, 2147483647], got 1.5"},
        {"\"3\"", [](auto& v) { return v.template Int<int>(0, 10).has_value(); }, "/v",
         "expected an integer in [0, 10], got \"3\""},
        {"11", [](auto& v) { return v.template Int<int>(0, 10).has_value(); }, "/v",
         "expected an integer in [0, 10], got 11"},
        {"-1", [](auto& v) { return v.template Int<uint32_t>().has_value(); }, "/v",
         "expected an integer in [0, 4294967295], got -1"},
        {"-1", [](auto& v) { return v.template Int<int>(0, 100).has_value(); }, "/v",
         "expected an integer in [0, 100], got -1"},
        {"18446744073709551615", [](auto& v) { return v.template Int<int64_t>().has_value(); }, "/v",
         "expected an integer in [-9223372036854775808, 9223372036854775807], got 18446744073709551615"},
        {"1e300", [](auto& v) { return v.Float().has_value(); }, "/v",
         "expected a finite number in float range, got 1e+300"},
        {"\"fast\"", [](auto& v) { return v.Float().has_value(); }, "/v",
         "expected a finite number in float range, got \"fast\""},
        {"1.5", [](auto& v) { return v.Float(0.0f, 1.0f).has_value(); }, "/v",
         "expected a number in [0, 1], got 1.5"},
        {"null", [](auto& v) { return v.Double().has_value(); }, "/v", "expected a finite number, got null"},
        {"1", [](auto& v) { return v.Bool().has_value(); }, "/v", "expected true or false, got 1"},
        {"[\"a\"]", [](auto& v) { return v.String().has_value(); }, "/v",
         "expected a string, got an array of 1 elements"},
        {"\"Run\"", [](auto& v) { return v.Enum(Moves).has_value(); }, "/v",
         "expected one of \"Idle\" (0), \"Walk\" (1), got \"Run\""},
        {"7", [](auto& v) { return v.Enum(Moves).has_value(); }, "/v",
         "expected one of \"Idle\" (0), \"Walk\" (1), got 7"},
        {"[1, 2]", [](auto& v) { return v.Vec3().has_value(); }, "/v",
         "expected an array of 3 numbers or an object {x, y, z}, got an array of 2 elements"},
        {"[1, \"a\", 3]", [](auto& v) { return v.Vec3().has_value(); }, "/v/1",
         "expected a finite number in float range, got \"a\""},
        {"{\"x\": 1, \"y\": 2}", [](auto& v) { return v.Vec3().has_value(); }, "/v/z",
         "missing required field \"z\""},
        {"{\"x\": 1, \"y\": 2, \"w\": 3}", [](auto& v) { return v.Vec2().has_value(); }, "/v/w",
         "unknown field \"w\""},
        {"[2, 0, 0]", [](auto& v) { return v.Color().has_value(); }, "/v/0",
         "expected a number in [0, 1], got 2"},
        {"\"red\"", [](auto& v) { return v.Color().has_value(); }, "/v",
         "expected a color: an array of 3 or 4 numbers in [0, 1] or an object {r, g, b, a}, got \"red\""},
        {"\"../x\"", [](auto& v) { return v.Asset().has_value(); }, "/v",
         "expected an asset address, got \"../x\" (an address must not contain '..')"},
        {"\"/etc/passwd\"", [](auto& v) { return v.Asset().has_value(); }, "/v",
         "expected an asset address, got \"/etc/passwd\" (an address must be relative to the content root)"},
        {"\"Body//Head\"", [](auto& v) { return v.Path().has_value(); }, "/v",
         "expected an object path, got \"Body//Head\" (an object path must not contain empty names)"},
        {"[]", [](auto& v) { return !v.Array(ElementCount::AtLeastOne).empty(); }, "/v",
         "expected a non-empty array, got an empty array"},
        {"{}", [](auto& v) { return !v.Array().empty(); }, "/v", "expected an array, got an object"},
        {"3", [](auto& v) { return v.Object().Present(); }, "/v", "expected an object, got 3"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.Value);
        // The value is wrapped as member `v` of an object, which is why the expected pointers
        // start with `/v`.
        const Json doc = Json::parse(std::string("{\"v\": ") + c.Value + "}");
        ContentErrors errors;
        ObjectReader reader(doc, "doc.json", errors);
        EXPECT_FALSE(c.Read(reader.Field("v")));
        // Finishing here, while the reader is still alive, brings any unknown field error in
        // before the count. `v` has been asked for, so a failed read must not also make it count
        // as unknown.
        reader.Finish();
        ASSERT_EQ(errors.Count(), 1u) << errors.Format();
        EXPECT_EQ(errors.Items()[0].File, "doc.json");
        EXPECT_EQ(errors.Items()[0].Pointer, c.Pointer);
        EXPECT_EQ(errors.Items()[0].Message, c.Message);
    }
}

// The accepted counterpart of the table above: range ends, both spellings of vectors and colors,
// enums by name and number, and absent or null members.
TEST(ContentReader, GoodValuesInEveryAcceptedForm) {
    const Json doc = Json::parse(R"({
        "i": -2147483648, "u": 4294967295, "f": 3, "e1": "Walk", "e2": 0,
        "v2": {"x": 1, "y": -2}, "v3": [1, 2.5, -3], "c3": [1, 0.5, 0], "c4": {"r": 0, "g": 0, "b": 1, "a": 0.25},
        "asset": "templates/enemy_simple", "path": "Body/Head", "none": null})");
    ContentErrors errors;
    ObjectReader r(doc, "doc.json", errors);
    // The two integer reads sit exactly on the ends of their types' ranges, which are inclusive.
    EXPECT_EQ(r.Field("i").Int<int>(), INT32_MIN);
    EXPECT_EQ(r.Field("u").Int<uint32_t>(), UINT32_MAX);
    // A whole number without a decimal point is accepted where a float is read.
    EXPECT_EQ(r.Field("f").Float(), 3.0f);
    EXPECT_EQ(r.Field("e1").Enum(Moves), 1);
    EXPECT_EQ(r.Field("e2").Enum(Moves), 0);
    EXPECT_EQ(r.Field("v2").Vec2(), glm::vec2(1, -2));
    EXPECT_EQ(r.Field("v3").Vec3(), glm::vec3(1, 2.5f, -3));
    EXPECT_EQ(r.Field("c3").Color(), glm::vec4(1, 0.5f, 0, 1)) << "alpha defaults to 1";
    EXPECT_EQ(r.Field("c4").Color(), glm::vec4(0, 0, 1, 0.25f));
    const auto asset = r.Field("asset").Asset();
    ASSERT_TRUE(asset.has_value());
    EXPECT_EQ(asset->Address, "templates/enemy_simple");
    // A reference remembers where it was written, so a later step that fails to resolve it can
    // still report the right place.
    EXPECT_EQ(asset->Pointer, "/asset");
    EXPECT_EQ(r.Field("path").Path()->Path, "Body/Head");
    // An absent optional field gives no value and no error; only `Required` turns absence into an
    // error.
    EXPECT_FALSE(r.Field("missing").Int<int>().has_value());
    // `Has` asks whether the key is there, and a null member counts as there.
    EXPECT_TRUE(r.Has("none"));
    // The result is unused, but asking for the field marks it as known. Without this call `Finish`
    // would report `none` as an unknown field.
    r.Field("none");
    r.Finish();
    EXPECT_TRUE(errors.Empty()) << errors.Format();
}

// Mixes misspelled, missing and valid fields at two levels and expects the full list from one
// pass.
TEST(ContentReader, ObjectsReportUnknownAndMissingFieldsAllAtOnce) {
    const Json doc = Json::parse(R"({
        "waves": [{"count": 3}, {"count": 2, "delay": 1}, {"cuont": 4, "delay": 0}],
        "tilte": "x", "a/b~": 1})");
    ContentErrors errors;
    {
        ObjectReader r(doc, "config/game.json", errors);
        // `title` is absent and optional, so this read reports nothing. It does make the name
        // known, and that is where the suggestion for `tilte` comes from.
        r.Field("title").String();
        for (const ValueReader& wave : r.Required("waves").Array()) {
            ObjectReader w = wave.Object();
            w.Required("count").Int<int>(1, 100);
            // Optional, so the first wave, which has no `delay`, adds no error.
            w.Field("delay").Float();
        } // each wave reports its unknown fields as it goes away
        r.Required("music").Asset();
    } // and so does the root
    // The order follows the reading. The missing `count` is found during the read, `cuont` when
    // that wave's reader ends, `music` when it is required, and the root's unknown members last,
    // in key order. In pointers `/` is written `~1` and `~` is written `~0`, so the key `a/b~`
    // becomes `a~1b~0`, while the message shows the key as written.
    const std::string expected =
        "config/game.json:/waves/2/count: missing required field \"count\"\n"
        "config/game.json:/waves/2/cuont: unknown field \"cuont\" (did you mean \"count\"?)\n"
        "config/game.json:/music: missing required field \"music\"\n"
        "config/game.json:/a~1b~0: unknown field \"a/b~\"\n"
        "config/game.json:/tilte: unknown field \"tilte\" (did you mean \"title\"?)\n";
    EXPECT_EQ(errors.Format(), expected);
}

// A missing optional object still yields a usable reader, so calling code can read its fields
// straight through without branching on whether it was given.
TEST(ContentReader, AbsentOptionalObjectsReadAsDefaultsWithoutErrors) {
    const Json doc = Json::parse(R"({"a": 1})");
    ContentErrors errors;
    ObjectReader r(doc, "doc.json", errors);
    // Asked for only so that `Finish` doesn't call it unknown.
    r.Field("a");
    // The reader returned for an absent field is marked as not present and finds nothing in it.
    ObjectReader sub = r.Field("sub").Object();
    EXPECT_FALSE(sub.Present());
    EXPECT_EQ(sub.Required("x").Int<int>().value_or(7), 7) << "nothing is required inside an absent object";
    // The minimum of one element applies to an array that is given. An absent list passes, whereas
    // `[]` is an error in the table above.
    EXPECT_TRUE(r.Field("list").Array(ElementCount::AtLeastOne).empty());
    sub.Finish();
    r.Finish();
    EXPECT_TRUE(errors.Empty()) << errors.Format();
}

// A component-like schema described as data, read from a document that gives only some fields.
const std::vector<FieldDef>& EnemySchema() {
    // A static local, so the returned reference stays valid for the whole run. Numbers take the
    // default first, then the lower and upper bound. `Reward` gives only a lower bound, and its
    // upper one is then 2147483647, as the error text further down shows. `Waves` nests an object
    // inside an array, so required fields and defaults also apply inside each element.
    static const std::vector<FieldDef> schema = {
        FieldDef::Int("MaxHealth", 10, 1, 1000).MakeRequired(),
        FieldDef::Int("Reward", 0, 0),
        FieldDef::Float("Speed", 2.0, 0.0, 50.0),
        FieldDef::Bool("Flying"),
        FieldDef::String("Label", "enemy"),
        FieldDef::Enum("Move", Moves, 0),
        FieldDef::Vec3("Offset", glm::vec3(0, 1, 0)),
        FieldDef::Color("Tint", glm::vec4(1, 0, 0, 1)),
        FieldDef::Asset("Death"),
        FieldDef::Path("Head"),
        FieldDef::Array("Waypoints", FieldDef::Vec2("")),
        FieldDef::Array("Waves", FieldDef::Object("", {FieldDef::Int("Count", 1, 1).MakeRequired(),
                                                       FieldDef::Float("Delay", 0.5)}))
            .MakeNonEmpty(),
        FieldDef::Object("Drop", {FieldDef::Asset("Prefab"), FieldDef::Float("Chance", 0.1, 0.0, 1.0)}),
    };
    return schema;
}

// Reads a document that gives 7 of the 13 schema fields and checks both the values given and those
// filled in.
TEST(FieldDef, GoodDocumentReadsBackWithDefaults) {
    const Json doc = Json::parse(R"({
        "MaxHealth": 30, "Move": "Walk", "Head": "Body/Head", "Death": "sounds/enemy_death",
        "Waypoints": [[0, 1], {"x": 2, "y": 3}],
        "Waves": [{"Count": 4}, {"Count": 2, "Delay": 1}],
        "Drop": {"Chance": 0.5}})");
    ContentErrors errors;
    ObjectReader r(doc, "templates/enemy.json", errors);
    // Takes the fields in schema order and asks the reader for each, which also marks them as
    // known for `Finish`.
    const FieldValueMap v = ReadFields(r, EnemySchema());
    r.Finish();
    ASSERT_TRUE(errors.Empty()) << errors.Format();

    // The map has an entry for each schema field, given or not. That is what lets the lines below
    // dereference `FindField` without a null check.
    ASSERT_EQ(v.size(), EnemySchema().size());
    EXPECT_EQ(FindField(v, "MaxHealth")->AsInt(), 30);
    EXPECT_EQ(FindField(v, "Reward")->AsInt(), 0);
    EXPECT_EQ(FindField(v, "Speed")->AsFloat(), 2.0);
    EXPECT_FALSE(FindField(v, "Flying")->AsBool());
    EXPECT_EQ(FindField(v, "Label")->AsString(), "enemy");
    // An enum is stored as the number of its option, so "Walk" comes back as 1.
    EXPECT_EQ(FindField(v, "Move")->AsInt(), 1);
    EXPECT_EQ(FindField(v, "Offset")->AsVec3(), glm::vec3(0, 1, 0));
    EXPECT_EQ(FindField(v, "Tint")->AsColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(FindField(v, "Death")->AsAsset().Address, "sounds/enemy_death");
    EXPECT_EQ(FindField(v, "Head")->AsPath().Path, "Body/Head");
    EXPECT_EQ(FindField(v, "Head")->AsPath().Pointer, "/Head");

    const FieldValueList& points = FindField(v, "Waypoints")->AsList();
    ASSERT_EQ(points.size(), 2u);
    // The second point is written as an object and the first as an array; both forms may be mixed
    // in one list.
    EXPECT_EQ(points[1].AsVec2(), glm::vec2(2, 3));

    const FieldValueList& waves = FindField(v, "Waves")->AsList();
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0].Get("Count").AsInt(), 4);
    // Defaults work inside list elements too: the first wave has no `Delay` and gets 0.5, the
    // second gives 1.
    EXPECT_EQ(waves[0].Get("Delay").AsFloat(), 0.5);
    EXPECT_EQ(waves[1].Get("Delay").AsFloat(), 1.0);

    // Giving part of an object keeps the defaults for the rest: `Chance` becomes 0.5 instead of
    // 0.1, and `Prefab` stays an empty reference.
    const FieldValue& drop = *FindField(v, "Drop");
    EXPECT_TRUE(drop.Get("Prefab").AsAsset().Address.empty()) << "an absent reference is empty";
    EXPECT_EQ(drop.Get("Chance").AsFloat(), 0.5);
}

// Breaks fields at the top level, inside list elements and inside a nested object, and expects
// each to be reported at its own pointer in a single pass.
TEST(FieldDef, SchemaErrorsCarryNestedPointers) {
    const Json doc = Json::parse(R"({
        "Reward": -1, "Speed": 1e21, "Flying": "yes", "Waves": [{"Count": 1}, {"Delay": 1}, {"Count": 1.5}],
        "Drop": {"Chance": 2, "Prefab": "../x"}, "Tint": [1, 1], "Extra": true})");
    ContentErrors errors;
    ObjectReader r(doc, "templates/enemy.json", errors);
    const FieldValueMap v = ReadFields(r, EnemySchema());
    r.Finish();
    // Errors come in schema order, not document order: `Tint` stands after `Drop` in the document
    // but is reported before `Waves`, and `Prefab` comes before `Chance`. `Extra` is last because
    // unknown members are only known once `Finish` runs.
    const std::string expected =
        "templates/enemy.json:/MaxHealth: missing required field \"MaxHealth\"\n"
        "templates/enemy.json:/Reward: expected an integer in [0, 2147483647], got -1\n"
        "templates/enemy.json:/Speed: expected a number in [0, 50], got 1e+21\n"
        "templates/enemy.json:/Flying: expected true or false, got \"yes\"\n"
        "templates/enemy.json:/Tint: expected a color: an array of 3 or 4 numbers in [0, 1] or an object "
        "{r, g, b, a}, got an array of 2 elements\n"
        "templates/enemy.json:/Waves/1/Count: missing required field \"Count\"\n"
        "templates/enemy.json:/Waves/2/Count: expected an integer in [1, 2147483647], got 1.5\n"
        "templates/enemy.json:/Drop/Prefab: expected an asset address, got \"../x\" (an address must not "
        "contain "
        "'..')\n"
        "templates/enemy.json:/Drop/Chance: expected a number in [0, 1], got 2\n"
        "templates/enemy.json:/Extra: unknown field \"Extra\"\n";
    EXPECT_EQ(errors.Format(), expected);
    // Values that failed fall back to their defaults, so a caller that goes on anyway stays sane.
    EXPECT_EQ(FindField(v, "Reward")->AsInt(), 0);
    EXPECT_EQ(FindField(v, "Speed")->AsFloat(), 2.0);
}

TEST(FieldDef, EmptyArrayWhereAnElementIsNeeded) {
    ContentErrors errors;
    // `MaxHealth` is given because the schema requires it; leaving it out would add a second
    // error.
    const Json doc = Json::parse(R"({"MaxHealth": 1, "Waves": []})");
    ObjectReader r(doc, "templates/enemy.json", errors);
    ReadFields(r, EnemySchema());
    r.Finish();
    EXPECT_EQ(errors.Format(),
              "templates/enemy.json:/Waves: expected a non-empty array, got an empty array\n");
}

// Past `MaxKept`, errors are still counted but their text is dropped, so a badly broken content
// folder can't grow the report without limit.
TEST(ContentErrors, FormatsOneLinePerErrorAndCapsWhatItKeeps) {
    ContentErrors errors;
    errors.Add("a.json", "/x/0", "first");
    errors.Add("b.json", "", "whole document");
    // With an empty pointer the file name is followed directly by the message, with no stray colon
    // or slash.
    EXPECT_EQ(errors.Format(), "a.json:/x/0: first\nb.json: whole document\n");

    ContentErrors many;
    for (std::size_t i = 0; i < ContentErrors::MaxKept + 5; ++i) many.Add("a.json", "", std::to_string(i));
    // Appending has to carry over the count as well as the items. `many` holds `MaxKept` items but
    // counts 5 more, and with the 2 errors already here the total is `MaxKept + 7`.
    errors.Append(many);
    EXPECT_EQ(errors.Count(), ContentErrors::MaxKept + 7);
    EXPECT_EQ(errors.Items().size(), ContentErrors::MaxKept);
    const std::string text = errors.Format();
    // The earliest errors are the ones kept. After the first two there is room for the messages 0
    // to 997, which makes 1000 items, and the remaining 7 appear only as a number.
    EXPECT_TRUE(text.ends_with("a.json: 997\n(7 more errors not shown)\n")) << text.substr(text.size() - 80);
}

} // namespace
