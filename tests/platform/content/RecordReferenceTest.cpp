// Transform references and lists of records pairing plain values with a component: resolved inside the
// copy being built (nested instances included), values read with their defaults, every mistake reported
// at its pointer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "TempContentRoot.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace Engine;
using ContentTest::BossHealth;
using ContentTest::Health;

// One record of the list: two plain values and a component reference. The -1 start values lie
// outside the limits registered below, so they show up if a value was never passed on.
struct Entry {
    int Id = -1;
    float Weight = -1.0f;
    Ref<Health> Target;
};

// Holds one reference to a transform and a list of records, the two kinds of field under test.
class Rig : public Component {
public:
    Ref<Transform> _follow;
    std::vector<Entry> _entries;
};

const ComponentRegistry& RecordRegistry() {
    // Builds its own registry, because `Rig` is local to these tests and the shared one doesn't
    // know it. It is never deleted, so databases can hold on to it.
    static const ComponentRegistry* registry = [] {
        auto* made = new ComponentRegistry();
        ContentTest::RegisterTestTypes(*made);
        // The field list describes only the plain values of a record. The members `object` and
        // `type`, which pick the component, belong to the record format itself. The lambda then
        // joins the reference and the values into an `Entry`. Reading `id` and `weight` through
        // `FindField` without a null check works because values not given are filled with their
        // defaults.
        made->Component<Rig>("Rig")
            .TransformRef("_follow", &Rig::_follow)
            .ComponentRecordList<Health, Entry>(
                "_entries", &Rig::_entries,
                {FieldDef::Int("id", 0, 0, 99).MakeRequired(), FieldDef::Float("weight", 1.0, 0.0, 10.0)},
                [](Ref<Health> target, const FieldValueMap& values) {
                    return Entry{static_cast<int>(FindField(values, "id")->AsInt()),
                                 static_cast<float>(FindField(values, "weight")->AsFloat()), target};
                });
        return made;
    }();
    return *registry;
}

// A rig template whose Rig component has the given fields, over Body (Health) and Body/Head (BossHealth).
std::string RigTemplate(const std::string& fields) {
    // `fields` is pasted after a comma, so it needs at least one member; an empty string would
    // leave a trailing comma and break the JSON.
    return R"({"kind": "template", "components": [{"type": "Rig", )" + fields + R"(}],
              "children": [{"name": "Body", "components": [{"type": "Health"}],
                            "children": [{"name": "Head", "components": [{"type": "BossHealth"}]}]},
                           {"name": "Plain"}]})";
}

// The first entry leaves out `weight` and `type` to exercise the defaults. The second gives both,
// and asks for a derived type in a list of `Health`.
const std::string kRig = RigTemplate(R"("_follow": "Body/Head",
                   "_entries": [{"id": 3, "object": "Body"},
                                {"id": 4, "weight": 0.5, "object": "Body/Head", "type": "BossHealth"}])");

// Two copies of one rig sit in the same parent with identical child names. A path resolved from
// the parent, or once for both copies, would make at least one of them point into the wrong rig.
TEST(RecordReferences, ResolveInsideEachCopyWithTheirValues) {
    TempContentRoot root;
    root.Write("templates/rig.json", kRig);
    root.Write("templates/pair.json", R"({"kind": "template", "children": [
        {"template": "templates/rig", "name": "A"}, {"template": "templates/rig", "name": "B"}]})");
    ContentDatabase content(root.Root(), RecordRegistry());
    SceneManager manager;
    manager.CreateScene("Main");
    ContentErrors errors;
    const auto pair = content.LoadTemplate("templates/pair", errors);
    ASSERT_NE(pair, nullptr) << errors.Format();

    SceneObject* built = Instantiate(manager, *pair);
    ASSERT_NE(built, nullptr);
    for (const char* name : {"A", "B"}) {
        SCOPED_TRACE(name);
        SceneObject* rigObject = built->Find(name);
        ASSERT_NE(rigObject, nullptr);
        const Rig* rig = rigObject->GetComponent<Rig>();
        SceneObject* body = rigObject->Find("Body");
        SceneObject* head = rigObject->Find("Body/Head");
        // Compares addresses, since the heads of A and B have the same name and only identity
        // tells them apart.
        EXPECT_EQ(rig->_follow.Get(), &head->GetTransform());
        ASSERT_EQ(rig->_entries.size(), 2u);
        EXPECT_EQ(rig->_entries[0].Id, 3);
        EXPECT_EQ(rig->_entries[0].Weight, 1.0f) << "an absent value takes its default";
        EXPECT_EQ(rig->_entries[0].Target.Get(), body->GetComponent<Health>());
        EXPECT_EQ(rig->_entries[1].Id, 4);
        EXPECT_EQ(rig->_entries[1].Weight, 0.5f);
        // A `Ref<Health>` may hold a `BossHealth`, which derives from it.
        EXPECT_EQ(rig->_entries[1].Target.Get(), head->GetComponent<BossHealth>());
    }
}

TEST(RecordReferences, AbsentFieldsHoldNothing) {
    TempContentRoot root;
    // The helper needs some member to paste in. `enabled` is accepted although `Rig` doesn't
    // register it, and it leaves both fields under test out.
    root.Write("templates/rig.json", RigTemplate(R"("enabled": true)"));
    ContentDatabase content(root.Root(), RecordRegistry());
    SceneManager manager;
    manager.CreateScene("Main");
    ContentErrors errors;
    const auto rig = content.LoadTemplate("templates/rig", errors);
    ASSERT_NE(rig, nullptr) << errors.Format();
    const Rig* built = Instantiate(manager, *rig)->GetComponent<Rig>();
    // An absent reference is simply not alive, and leaving it out is no error.
    EXPECT_FALSE(built->_follow.IsAlive());
    EXPECT_TRUE(built->_entries.empty());
}

// One bad `Rig` and the error it must give. `Pointer` is relative to the component, and the test
// adds the part leading there.
struct RecordRefusalCase {
    std::string Name;
    std::string Fields; // of the Rig component
    std::string Pointer;
    std::string Message; // fragment
};

// GoogleTest finds this by argument type and uses it to print a failing parameter by name; without
// it the struct would be shown as raw bytes.
void PrintTo(const RecordRefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class RecordReferenceRefusals : public testing::TestWithParam<RecordRefusalCase> {};

TEST_P(RecordReferenceRefusals, AreReportedAtTheirPointer) {
    TempContentRoot root;
    root.Write("templates/rig.json", RigTemplate(GetParam().Fields));
    ContentDatabase content(root.Root(), RecordRegistry());
    ContentErrors errors;
    // The refusal comes at load time. No scene exists in this test, so paths and component types
    // have to be checked against the template itself, before anything is built.
    EXPECT_EQ(content.LoadTemplate("templates/rig", errors), nullptr);
    // Exactly one error: a bad record must not cause follow-up complaints about the same entry.
    ASSERT_EQ(errors.Items().size(), 1u) << errors.Format();
    const ContentError& got = errors.Items()[0];
    EXPECT_EQ(got.File, "templates/rig.json");
    // `Rig` is the first component of the root object, hence index 0.
    EXPECT_EQ(got.Pointer, "/components/0" + GetParam().Pointer) << got.Format();
    EXPECT_NE(got.Message.find(GetParam().Message), std::string::npos) << got.Format();
}

// Each row breaks one thing. For "Body/Hed" the message says where the walk stopped: `Body` was
// found, its child was not. An id of 100 is just past the upper limit of 99. The names become part
// of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordReferenceRefusals,
    testing::Values(
        RecordRefusalCase{"TransformPathNamesNothing", R"("_follow": "Body/Hed")", "/_follow",
                    R"(object path "Body/Hed" does not resolve: "Body" has no child named "Hed")"},
        RecordRefusalCase{"TransformPathNotAPath", R"("_follow": 5)", "/_follow", "got 5"},
        RecordRefusalCase{"UnknownRecordMember", R"("_entries": [{"id": 1, "wieght": 2, "object": "Body"}])",
                    "/_entries/0/wieght", R"(unknown field "wieght")"},
        RecordRefusalCase{"MissingRequiredValue", R"("_entries": [{"object": "Body"}])", "/_entries/0/id",
                    R"(missing required field "id")"},
        RecordRefusalCase{"ValueOutOfRange", R"("_entries": [{"id": 100, "object": "Body"}])", "/_entries/0/id",
                    "expected an integer in [0, 99], got 100"},
        RecordRefusalCase{"ObjectWithoutTheComponent", R"("_entries": [{"id": 1, "object": "Plain"}])",
                    "/_entries/0", R"("Plain" has no Health component)"},
        RecordRefusalCase{"TypeNotOfTheRecord", R"("_entries": [{"id": 1, "object": "Body", "type": "Mover"}])",
                    "/_entries/0/type", "a Mover is not a Health"},
        RecordRefusalCase{"NotAList", R"("_entries": {"id": 1, "object": "Body"})", "/_entries",
                    "expected an array"}),
    [](const testing::TestParamInfo<RecordRefusalCase>& info) { return info.param.Name; });

} // namespace
