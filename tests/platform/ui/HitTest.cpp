/*
 * Checks which graphic a screen pixel hits when several overlap. Each table row builds the same
 * three-canvas scene, optionally changes one part of it, and compares the name found at a pixel
 * with the expected one. Canvas sort order is decisive first, then sibling order within a canvas,
 * and graphics that are disabled, inactive, not raycast targets or under a disabled raycaster are
 * passed over. A separate test covers a canvas nested in another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "UiTestSupport.h"
#include "platform/ui/Text.h"

namespace {

// Screen 1080 x 1920 (one pixel per unit). Rects in canvas units (x, y of the lower-left corner, y up);
// a pixel (px, py) lies in canvas unit (px, 1920 - py).
//   canvas "Main" (sort 0):  Back   0..800 x 0..1920     Left  100..400 x 1000..1400
//                            Front  300..500 x 1100..1300 (drawn after Left, overlapping it)
//                            Ghost  320..340 x 1180..1200 (on top, not a raycast target)
//   canvas "Popup" (sort 5, made first): Panel 700..1000 x 900..1100
//   canvas "Veil" (sort 9, its raycaster off): Sheet 650..1080 x 800..1200
struct Scene {
    UiTest::Stage Stage;
    Engine::Canvas* Popup;
    Engine::Canvas* Main;
    Engine::Canvas* Veil;
    Engine::Image* Left;
    Engine::Image* Front;

    Scene() {
        // Made first so that creation order and sort order disagree: at pixel (750, 920) both
        // Panel and the later Back are present, and Panel must win through its sort order of 5.
        Popup = &Stage.MakeCanvas("PopupCanvas", 5);
        Stage.MakeImage(Popup->GetSceneObject(), "Panel", 700, 900, 300, 200);
        Main = &Stage.MakeCanvas("MainCanvas", 0);
        Stage.MakeImage(Main->GetSceneObject(), "Back", 0, 0, 800, 1920);
        Left = &Stage.MakeImage(Main->GetSceneObject(), "Left", 100, 1000, 300, 400);
        Front = &Stage.MakeImage(Main->GetSceneObject(), "Front", 300, 1100, 200, 200);
        Stage.MakeImage(Main->GetSceneObject(), "Ghost", 320, 1180, 20, 20).RaycastTarget = false;
        Veil = &Stage.MakeCanvas("VeilCanvas", 9);
        // Sheet has the highest sort order and covers part of Panel, so any row expecting Panel
        // there also shows that a switched-off raycaster does not block what lies below.
        Veil->GetComponent<Engine::GraphicRaycaster>()->enabled = false;
        Stage.MakeImage(Veil->GetSceneObject(), "Sheet", 650, 800, 430, 400);
    }
};

struct HitCase {
    const char* Name;
    // Runs on the fresh scene before the hit test; left empty when the row needs the scene as
    // built.
    std::function<void(Scene&)> Change;
    glm::vec2 Pixel;
    const char* Expected; // "" for nothing
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.Name;
}

class HitOrder : public ::testing::TestWithParam<HitCase> {};

// Rects include their left and top edges but not the right and bottom ones. Back therefore covers
// pixels x 0 up to but not including 800, which is why the rows at (800, 920) see only Panel and
// Sheet, and find nothing once Popup is disabled.
TEST_P(HitOrder, TopmostEligibleGraphicWins) {
    const HitCase& c = GetParam();
    Scene scene;
    // Calling an empty std::function would throw, so rows without a change skip this.
    if (c.Change) c.Change(scene);
    EXPECT_EQ(scene.Stage.HitName(c.Pixel), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HitOrder,
    ::testing::Values(
        HitCase{"OnlyTheBack", {}, {50, 1800}, "Back"},
        HitCase{"LaterSiblingIsOnTop", {}, {350, 720}, "Front"},
        HitCase{"EarlierSiblingWhereAloneOnTop", {}, {150, 720}, "Left"},
        HitCase{"NonRaycastTargetLetsThrough", {}, {330, 730}, "Front"},
        HitCase{"HigherSortOrderBeatsLaterPlaceInScene", {}, {750, 920}, "Panel"},
        HitCase{"DisabledRaycasterBlocksNothing", {}, {1050, 1000}, ""},
        HitCase{"EnabledRaycasterMakesTheVeilHit",
                [](Scene& s) { s.Veil->GetComponent<Engine::GraphicRaycaster>()->enabled = true; },
                {800, 920},
                "Sheet"},
        HitCase{"SortOrderReversed",
                [](Scene& s) {
                    s.Popup->SortOrder = 10;
                    // Needed for the row to mean anything: with the Veil's raycaster still off,
                    // Panel would win here whatever the sort orders were.
                    s.Veil->GetComponent<Engine::GraphicRaycaster>()->enabled = true;
                },
                {800, 920},
                "Panel"},
        HitCase{"DisabledImageIsSkipped", [](Scene& s) { s.Front->enabled = false; }, {350, 720}, "Left"},
        HitCase{"InactiveObjectIsSkipped",
                [](Scene& s) { s.Front->GetSceneObject().SetActive(false); },
                {350, 720},
                "Left"},
        HitCase{"SiblingOrderDecides",
                [](Scene& s) { s.Left->GetTransform().SetAsLastSibling(); },
                {350, 720},
                "Left"},
        HitCase{"DisabledCanvasHidesItsTree", [](Scene& s) { s.Popup->enabled = false; }, {800, 920}, ""},
        HitCase{"RightEdgeIsOutside", {}, {800, 1800}, ""},
        HitCase{"BottomEdgeIsOutside", {}, {50, 1920}, ""},
        HitCase{"LeftAndTopEdgesAreInside", {}, {0, 0}, "Back"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HitOrder, NestedCanvasNeedsItsOwnRaycasterAndHidesWithItsParent) {
    UiTest::Stage stage;
    auto& outer = stage.MakeCanvas("Outer");
    stage.MakeImage(outer.GetSceneObject(), "Under", 0, 0, 1080, 1920);
    Engine::SceneObject& inner =
        stage.MakeRect(outer.GetSceneObject(), "Inner", 100, 100, 200, 200).GetSceneObject();
    auto& innerCanvas = inner.AddComponent<Engine::Canvas>();
    innerCanvas.SortOrder = -100;                   // ignored: nested canvases draw in place
    stage.MakeImage(inner, "Chip", 10, 10, 50, 50); // at units 110..160: pixels y 1760..1810

    // Pixel (120, 1800) is canvas unit (120, 120), inside both Chip and Under. The same point is
    // tested three times, so only the components changed in between can alter the answer.
    EXPECT_EQ(stage.HitName({120, 1800}), "Under") << "the nested canvas has no raycaster";
    inner.AddComponent<Engine::GraphicRaycaster>();
    EXPECT_EQ(stage.HitName({120, 1800}), "Chip");
    // Disabling the outer canvas has to take the nested one with it, for drawing as well as for
    // hits, although the inner canvas itself stays enabled.
    outer.enabled = false;
    EXPECT_EQ(stage.HitName({120, 1800}), "");
    EXPECT_TRUE(stage.Ui.GetDrawList().empty());
}

} // namespace
