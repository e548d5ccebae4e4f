// Asset types read from documents of their own kind (ComponentRegistry::AssetDocument): loaded once per
// address and shared like every asset, refused with the reader's errors, accepted only by references of
// their type, and checked by validation.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "TempContentRoot.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/ContentValidation.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace Engine;

// What a "curve" document holds.
struct CurveData {
    std::vector<glm::vec2> Points;
    bool Smooth = false;
};

// An asset made from its data, as animator controllers are (no default constructor).
class Curve : public Asset {
public:
    // Counts each construction from data in Made. That is how the tests tell an asset that was
    // made from a document that was only read.
    explicit Curve(CurveData data) : Data(std::move(data)) { ++Made; }
    CurveData Data;
    // Runs for the whole process and is not reset between tests, so a test saves the value first
    // and compares the difference.
    static inline int Made = 0;
};

class Plotter : public Component {
public:
    std::shared_ptr<Curve> _curve;
};

// An ordinary "asset" document type holding the same reference as Plotter, so one curve can be
// reached both from a component and from another asset.
class Chart : public Asset {
public:
    std::shared_ptr<Curve> _curve;
};

// Goes up at the start of ReadCurve, so refused documents count too. Like Curve::Made it is not
// reset, and tests compare against a saved value.
int reads = 0;

// Reads the whole document before deciding: problems are added to errors as they are met, and the
// data is returned only if none were added. Stopping at the first problem would hide the later
// ones from the report.
std::optional<CurveData> ReadCurve(ObjectReader& root, ContentErrors& errors) {
    ++reads;
    // The list may already hold entries from other documents, so success is judged by whether it
    // grew here, not by whether it is empty.
    const std::size_t before = errors.Count();
    CurveData data;
    root.Required("kind");
    // An empty array is itself an error, reported at /points. A point that is not a valid pair is
    // left out and the loop goes on, so later points are still checked; [[0, "up"]] is reported at
    // /points/0/1.
    for (const ValueReader& point : root.Required("points").Array(ElementCount::AtLeastOne))
        if (std::optional<glm::vec2> p = point.Vec2()) data.Points.push_back(*p);
    // The field is optional: leaving it out means false and adds no error.
    data.Smooth = root.Field("smooth").Bool().value_or(false);
    // Has to follow the lookups above, because it reports members that were not asked for, such as
    // a misspelt "smoth". It also has to come before the count is compared, or such a document
    // would be accepted.
    root.Finish();
    // Data may be partly filled at this point, so it is dropped rather than handed to the maker.
    if (errors.Count() != before) return std::nullopt;
    return data;
}

// Builds the registry on the first call and returns the same one afterwards. It is never deleted,
// so references to it stay valid until the process ends.
const ComponentRegistry& DocumentRegistry() {
    static const ComponentRegistry* registry = [] {
        auto* made = new ComponentRegistry();
        ContentTest::RegisterTestTypes(*made);
        // Reading and making are registered as separate functions. This lets a document be checked
        // by ReadCurve alone, with the maker run only when an asset is wanted and the data was
        // accepted.
        made->AssetDocument<Curve, CurveData>(
            "Curve", "curve", ReadCurve, [](const CurveData& data) { return std::make_shared<Curve>(data); });
        made->Component<Plotter>("Plotter").AssetRef("_curve", &Plotter::_curve);
        made->Asset<Chart>("Chart").AssetRef("_curve", &Chart::_curve);
        return made;
    }();
    return *registry;
}

// Has two different points and a true flag, so the loaded values can be told apart from the
// defaults of CurveData.
const std::string kRamp = R"({"kind": "curve", "points": [[0, 0], [1, 2]], "smooth": true})";

// Puts the same address in two places, at /components/0/_curve and
// /children/0/components/0/_curve, so one template uses the curve twice. The address is pasted in
// unescaped and must not contain quotes or backslashes.
std::string PlotterTemplate(const std::string& curve) {
    return R"({"kind": "template", "components": [{"type": "Plotter", "_curve": ")" + curve + R"("}],
              "children": [{"name": "Inner", "components": [{"type": "Plotter", "_curve": ")" +
           curve + R"("}]}]})";
}

// Reaches one curve by several routes, through two references in a template, one in a chart and a
// direct load, and expects a single object behind them.
TEST(AssetDocuments, AreReadOnceMadeOncePerAddressAndShared) {
    TempContentRoot root;
    root.Write("curves/ramp.json", kRamp);
    root.Write("templates/plotter.json", PlotterTemplate("curves/ramp"));
    root.Write("config/chart.json", R"({"kind": "asset", "type": "Chart", "_curve": "curves/ramp"})");
    ContentDatabase content(root.Root(), DocumentRegistry());
    SceneManager manager;
    manager.CreateScene("Main");
    // Both baselines are taken before the first load, since other tests in the same process may
    // already have moved the counters.
    const int madeBefore = Curve::Made;
    const int readsBefore = reads;
    ContentErrors errors;

    const auto plotter = content.LoadTemplate("templates/plotter", errors);
    ASSERT_NE(plotter, nullptr) << errors.Format();
    // Two instances with two plotters each give four component references to compare below.
    SceneObject* first = Instantiate(manager, *plotter);
    SceneObject* second = Instantiate(manager, *plotter);
    const auto chart = content.LoadAsset<Chart>("config/chart", errors);
    const auto curve = content.LoadAsset<Curve>("curves/ramp", errors);
    ASSERT_NE(chart, nullptr) << errors.Format();
    ASSERT_NE(curve, nullptr) << errors.Format();
    EXPECT_TRUE(errors.Empty()) << errors.Format();

    EXPECT_EQ(Curve::Made, madeBefore + 1);
    EXPECT_EQ(reads, readsBefore + 1) << "the document is read once, whoever asks for it";
    for (SceneObject* object : {first, second}) {
        // Compares pointers, not contents: an equal copy of the curve would fail here.
        EXPECT_EQ(object->GetComponent<Plotter>()->_curve, curve);
        EXPECT_EQ(object->GetChild(0)->GetComponent<Plotter>()->_curve, curve);
    }
    EXPECT_EQ(chart->_curve, curve);
    EXPECT_EQ(curve->GetAddress(), "curves/ramp");
    ASSERT_EQ(curve->Data.Points.size(), 2u);
    EXPECT_EQ(curve->Data.Points[1], glm::vec2(1, 2));
    EXPECT_TRUE(curve->Data.Smooth);
}

// Asks for the same bad document through an untyped load, a typed load and a check. The three must
// agree, although only the first of them reads it.
TEST(AssetDocuments, ARefusalIsRememberedAndMakesNothing) {
    TempContentRoot root;
    root.Write("curves/bent.json", R"({"kind": "curve", "points": []})");
    ContentDatabase content(root.Root(), DocumentRegistry());
    const int madeBefore = Curve::Made;
    const int readsBefore = reads;

    // Each call gets its own list, so the repeated reports can be compared with the first one as
    // whole texts.
    ContentErrors first;
    EXPECT_EQ(content.LoadAsset("curves/bent", first), nullptr);
    ContentErrors second;
    EXPECT_EQ(content.LoadAsset<Curve>("curves/bent", second), nullptr);
    ContentErrors checked;
    EXPECT_FALSE(content.CheckAsset("curves/bent", checked));

    ASSERT_EQ(first.Count(), 1u) << first.Format();
    EXPECT_EQ(first.Items()[0].File, "curves/bent.json");
    EXPECT_EQ(first.Items()[0].Pointer, "/points");
    EXPECT_EQ(second.Format(), first.Format());
    EXPECT_EQ(checked.Format(), first.Format());
    // Three requests but one read: the later two reports come from the remembered refusal, not
    // from running the reader again.
    EXPECT_EQ(reads, readsBefore + 1);
    EXPECT_EQ(Curve::Made, madeBefore);
}

// One error a refusal must report. File and Pointer have to match exactly, while Message only has
// to occur somewhere in the real text.
struct Expected {
    std::string File;
    std::string Pointer;
    std::string Message; // fragment
};

// One row of the table: the documents to write, what to load from them, and the errors expected in
// the order they are reported.
struct RefusalCase {
    std::string Name;
    std::map<std::string, std::string> Files;
    bool LoadAsAsset; // else as a template
    std::string Address;
    std::vector<Expected> Errors;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failing case would be shown as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class AssetDocumentRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(AssetDocumentRefusals, NameTheFileAndPointer) {
    const RefusalCase& c = GetParam();
    TempContentRoot root;
    // Files maps a path relative to the content root, extension included, to the document's text,
    // whereas Address is written without the extension.
    for (const auto& [file, text] : c.Files) root.Write(file, text);
    ContentDatabase content(root.Root(), DocumentRegistry());
    ContentErrors errors;
    const bool loaded = c.LoadAsAsset ? content.LoadAsset(c.Address, errors) != nullptr
                                      : content.LoadTemplate(c.Address, errors) != nullptr;
    EXPECT_FALSE(loaded);
    // Stops the test on a different count, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(errors.Items().size(), c.Errors.size()) << errors.Format();
    for (std::size_t i = 0; i < c.Errors.size(); ++i) {
        const ContentError& got = errors.Items()[i];
        EXPECT_EQ(got.File, c.Errors[i].File) << got.Format();
        EXPECT_EQ(got.Pointer, c.Errors[i].Pointer) << got.Format();
        EXPECT_NE(got.Message.find(c.Errors[i].Message), std::string::npos)
            << "expected \"" << c.Errors[i].Message << "\" in " << got.Format();
    }
}

// The first case shows how errors nest. The template's first use reports "cannot load asset", the
// curve's own /smoth error follows, and the second use adds only its own line, which makes three.
// The other cases cover a curve written as a plain asset document, and references whose target
// loads well but has the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetDocumentRefusals,
    testing::Values(
        RefusalCase{
            "BrokenDocumentRefusesItsUser",
            {{"curves/ramp.json", R"({"kind": "curve", "points": [[0, 0]], "smoth": true})"},
             {"templates/t.json", PlotterTemplate("curves/ramp")}},
            false,
            "templates/t",
            {{"templates/t.json", "/components/0/_curve", R"(cannot load asset "curves/ramp")"},
             {"curves/ramp.json", "/smoth", R"(unknown field "smoth")"},
             // The second use names the document again; its own errors come once.
             {"templates/t.json", "/children/0/components/0/_curve", R"(cannot load asset "curves/ramp")"}}},
        RefusalCase{"AssetDocumentNamingTheType",
                    {{"config/c.json", R"({"kind": "asset", "type": "Curve", "points": [[0, 0]]})"}},
                    true,
                    "config/c",
                    {{"config/c.json", "/type", R"(write {"kind": "curve", ...})"}}},
        RefusalCase{"OtherAssetForTheType",
                    {{"config/palette.json", R"({"kind": "asset", "type": "Palette"})"},
                     {"templates/t.json", PlotterTemplate("config/palette")}},
                    false,
                    "templates/t",
                    {{"templates/t.json", "/components/0/_curve", "is a Palette, not a Curve"},
                     {"templates/t.json", "/children/0/components/0/_curve", "is a Palette, not a Curve"}}},
        RefusalCase{
            "DocumentForAnotherType",
            {{"curves/ramp.json", kRamp},
             {"config/chart.json", R"({"kind": "asset", "type": "GameConfig", "_palette": "curves/ramp"})"}},
            true,
            "config/chart",
            {{"config/chart.json", "/_palette", R"(asset "curves/ramp" is a Curve, not a Palette)"}}}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.Name; });

// Validation finds the curve documents although nothing refers to them, and runs their reader
// without the maker.
TEST(AssetDocuments, ValidationChecksEveryDocumentOfTheKindWithoutMakingIt) {
    TempContentRoot root;
    // The build list and its scene are valid, so the two errors expected below can only come from
    // the curve and the notes.
    root.Write("build.json", R"({"kind": "build", "scenes": [{"name": "Main", "scene": "scenes/main"}]})");
    root.Write("scenes/main.json", R"({"kind": "scene", "objects": []})");
    root.Write("curves/good.json", kRamp);
    root.Write("curves/bad.json", R"({"kind": "curve", "points": [[0, "up"]]})");
    // No reader is registered for this kind, so the document must be reported rather than skipped.
    root.Write("notes.json", R"({"kind": "notes"})");
    const int madeBefore = Curve::Made;

    const ContentErrors errors = ValidateContentRoot(root.Root(), DocumentRegistry());

    ASSERT_EQ(errors.Items().size(), 2u) << errors.Format();
    EXPECT_EQ(errors.Items()[0].File, "curves/bad.json");
    EXPECT_EQ(errors.Items()[0].Pointer, "/points/0/1");
    EXPECT_EQ(errors.Items()[1].File, "notes.json");
    // The registered kind is listed after the built-in ones, so the message also tells an author
    // that "curve" may be used.
    EXPECT_NE(errors.Items()[1].Message.find("known kinds: template, asset, scene, build, layers, curve)"),
              std::string::npos)
        << errors.Items()[1].Format();
    // Even the good curve is not made, although its data was accepted.
    EXPECT_EQ(Curve::Made, madeBefore);
}

TEST(AssetDocuments, RegistryDescribesTheKind) {
    EXPECT_NE(DocumentRegistry().Describe().find("Curve (asset, documents of kind \"curve\")"), std::string::npos);
    // Looking up by document kind and by type name must lead to the same entry.
    EXPECT_EQ(DocumentRegistry().FindDocumentKind("curve"), DocumentRegistry().Find("Curve"));
    // "asset" documents name their type in a field, so that kind belongs to no single type and the
    // lookup gives null.
    EXPECT_EQ(DocumentRegistry().FindDocumentKind("asset"), nullptr);
}

} // namespace
