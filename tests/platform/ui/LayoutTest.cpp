/*
 * Checks the path from anchors, pivots and canvas scaling to final rectangles. Tests build a stage
 * of a given screen size, set fields on rects or canvases, and read the results straight back with
 * no separate layout call in between. Screen-space results are pixels with y down, whereas the
 * inputs and local points use units with y up. The last test covers a world-space canvas, whose
 * corners are world positions instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include <ostream>
#include <string>

#include "UiTestSupport.h"

namespace {

using Engine::RectTransform;
using Engine::ScreenRect;

// A rect's size is the anchor span times the parent's size, plus SizeDelta. Its pivot point sits
// at the matching fraction of the anchor span, moved by Position. For StretchedWithMargins at the
// reference size the width is 1080 - 40 = 1040 and the pivot is at x 540, so the left edge is 540
// - 520 = 20.
struct RectCase {
    const char* Name;
    glm::vec2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
    ScreenRect AtReference; // 1080 x 1920: one pixel per unit
    // The canvas grows in height here, so rects anchored to the top or centre shift. TopRightInset
    // spans y 2280..2380 of 2400 units, which is 20..120 from the top and 10..60 in pixels.
    ScreenRect AtSmall;     // 540 x 1200: half a pixel per unit, canvas 1080 x 2400 units
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.Name;
}

class RectLayout : public ::testing::TestWithParam<RectCase> {};

// Compares all four edges with a small tolerance for float rounding; where goes into each failure
// message because several calls share these lines.
void ExpectRect(const ScreenRect& got, const ScreenRect& want, const std::string& where) {
    EXPECT_NEAR(got.Min.x, want.Min.x, 1e-3) << where;
    EXPECT_NEAR(got.Min.y, want.Min.y, 1e-3) << where;
    EXPECT_NEAR(got.Max.x, want.Max.x, 1e-3) << where;
    EXPECT_NEAR(got.Max.y, want.Max.y, 1e-3) << where;
}

TEST_P(RectLayout, AnchorsPivotAndOffsetsGiveTheScreenRect) {
    const RectCase& c = GetParam();
    // Both screens are tried with the same rect settings, each on a new stage, so no cached layout
    // can carry over from one size to the other.
    for (const auto& [screen, expected] :
         {std::pair{glm::vec2(1080, 1920), c.AtReference}, std::pair{glm::vec2(540, 1200), c.AtSmall}}) {
        UiTest::Stage stage(screen);
        auto& canvas = stage.MakeCanvas("Canvas");
        auto& rect = stage.Scenes.CreateObject("W", &canvas.GetSceneObject()).AddComponent<RectTransform>();
        rect.AnchorMin = c.AnchorMin;
        rect.AnchorMax = c.AnchorMax;
        rect.Pivot = c.Pivot;
        rect.AnchoredPosition = c.Position;
        rect.SizeDelta = c.SizeDelta;
        ExpectRect(rect.GetScreenRect(), expected,
                   std::string(c.Name) + " at " + std::to_string(int(screen.x)));
    }
}

// Expected rects: canvas units scaled by screen width / 1080, y turned to point down.
INSTANTIATE_TEST_SUITE_P(Table, RectLayout,
                         ::testing::Values(RectCase{"CentredBox",
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {200, 100},
                                                    {{440, 910}, {640, 1010}},
                                                    {{220, 575}, {320, 625}}},
                                           RectCase{"BottomLeftPivotAtCorner",
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {10, 20},
                                                    {100, 50},
                                                    {{10, 1850}, {110, 1900}},
                                                    {{5, 1165}, {55, 1190}}},
                                           RectCase{"StretchedWithMargins",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {-40, -60},
                                                    {{20, 30}, {1060, 1890}},
                                                    {{10, 15}, {530, 1185}}},
                                           RectCase{"TopRightInset",
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {-20, -20},
                                                    {100, 100},
                                                    {{960, 20}, {1060, 120}},
                                                    {{480, 10}, {530, 60}}},
                                           RectCase{"BottomBarStretchedAcross",
                                                    {0, 0},
                                                    {1, 0},
                                                    {0.5f, 0},
                                                    {0, 40},
                                                    {0, 200},
                                                    {{0, 1680}, {1080, 1880}},
                                                    {{0, 1080}, {540, 1180}}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Scaling a parent must move and enlarge its children on screen without changing the sizes they
// report, and the mapping from screen to local space has to undo that scale.
TEST(RectLayoutNesting, ChildrenFollowParentRectAndScaleAroundItsPivot) {
    UiTest::Stage stage; // 1080 x 1920
    auto& canvas = stage.MakeCanvas("Canvas");
    auto& parent =
        stage.Scenes.CreateObject("Parent", &canvas.GetSceneObject()).AddComponent<RectTransform>();
    parent.SizeDelta = {200, 100}; // centred: units x 440..640, y 910..1010
    parent.GetTransform().SetLocalScale({2, 2, 1});
    // A plain object in between passes the parent's rect through.
    Engine::SceneObject& group = stage.Scenes.CreateObject("Group", &parent.GetSceneObject());
    // Hangs below the plain group object, so its anchors have to be resolved against Parent, two
    // levels up.
    auto& child = stage.Scenes.CreateObject("Child", &group).AddComponent<RectTransform>();
    child.AnchorMin = {0.5f, 0.0f};
    child.AnchorMax = {1.0f, 0.5f};
    child.SizeDelta = {0, 0};

    // Parent doubled around the screen centre: x 340..740, y 860..1060 (units, y up). The child is
    // its lower-right quarter: x 540..740, y 860..960 in units, so y 960..1060 in pixels.
    ExpectRect(parent.GetScreenRect(), {{340, 860}, {740, 1060}}, "parent");
    ExpectRect(child.GetScreenRect(), {{540, 960}, {740, 1060}}, "child");
    // Half of the parent's unscaled 200 x 100, although the child covers 200 x 100 pixels on
    // screen.
    EXPECT_EQ(child.GetSize(), glm::vec2(100, 50)) << "sizes are in the child's own (unscaled) units";

    // Screen points map back into the child's local space (from its pivot, y up, own units).
    const auto topLeft = child.ScreenPointToLocalPoint({540, 960});
    ASSERT_TRUE(topLeft.has_value());
    EXPECT_NEAR(topLeft->x, -50.0f, 1e-3);
    EXPECT_NEAR(topLeft->y, 25.0f, 1e-3);
    // A zero scale cannot be inverted, so the call must return an empty optional instead of
    // dividing by zero.
    parent.GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(child.ScreenPointToLocalPoint({540, 960}).has_value())
        << "a collapsed rect has no local space";
}

// One screen is measured in both modes. Matching height gives 1920 / 1920 = 1 and a width of 1440
// units; matching width gives 1440 / 1080, so the height becomes 1920 / 1.333 = 1440 units.
TEST(RectLayoutNesting, MatchHeightScalesByScreenHeight) {
    UiTest::Stage stage({1440, 1920}); // wider than the reference
    auto& canvas = stage.MakeCanvas("Canvas");
    canvas.ScaleMode = Engine::CanvasScaleMode::MatchHeight;
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.GetSize(), glm::vec2(1440, 1920));
    canvas.ScaleMode = Engine::CanvasScaleMode::MatchWidth;
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), 1440.0f / 1080.0f);
    EXPECT_NEAR(canvas.GetSize().y, 1440.0f, 1e-3);
}

// The factor is the smaller of width / 1080 and height / 1920, so the canvas is never less than
// 1080 x 1920 units and only the other axis grows. For 1280 x 720 the ratios are 1.185 and 0.375;
// the second is taken, and the width becomes 1280 / 0.375 = 3413.33 units.
TEST(RectLayoutNesting, ExpandFitsTheReferenceInsideEveryAspectRatio) {
    struct Case {
        glm::vec2 Screen;
        float Factor;
        glm::vec2 Size;
    };
    const std::vector<Case> cases = {
        {{540, 960}, 0.5f, {1080, 1920}},   // the authored 9:16 portrait
        {{1280, 720}, 0.375f, {3413.33f, 1920}}, // a landscape window: a wider canvas
        {{1080, 2340}, 1.0f, {1080, 2340}}, // a 9:19.5 phone: a taller canvas
        {{1536, 2048}, 2048.0f / 1920.0f, {1440, 1920}}, // a 3:4 tablet
    };
    for (const Case& c : cases) {
        UiTest::Stage stage(c.Screen);
        auto& canvas = stage.MakeCanvas("Canvas");
        canvas.ScaleMode = Engine::CanvasScaleMode::Expand;
        EXPECT_NEAR(canvas.GetScaleFactor(), c.Factor, 1e-5) << c.Screen.x << " x " << c.Screen.y;
        // Looser than the factor's tolerance because the expected 3413.33 is itself rounded.
        EXPECT_NEAR(canvas.GetSize().x, c.Size.x, 0.01f);
        EXPECT_NEAR(canvas.GetSize().y, c.Size.y, 0.01f);
    }
}

TEST(WorldSpaceCanvas, IsAPanelInItsObjectsPlane) {
    UiTest::Stage stage;
    auto& canvas = stage.MakeCanvas("Bar");
    canvas.RenderMode = Engine::CanvasRenderMode::WorldSpace;
    // In world space the panel's size comes from this rect, not from the screen, and the object's
    // scale turns its units into world lengths.
    auto& root = canvas.GetSceneObject().AddComponent<RectTransform>();
    root.SizeDelta = {100, 20};
    canvas.GetTransform().SetPosition({0, 2, 0});
    canvas.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f}); // 1 m x 0.2 m
    auto& fill = stage.Scenes.CreateObject("Fill", &canvas.GetSceneObject()).AddComponent<RectTransform>();
    // Fill takes the left half of the panel at full height. With SizeDelta zero the anchors alone
    // give its size, so it ends at x 0, the panel's centre.
    fill.AnchorMin = {0, 0};
    fill.AnchorMax = {0.5f, 1};
    fill.SizeDelta = {0, 0};
    // The rect alone draws nothing; this image is what puts the single entry in the draw list.
    auto& image = fill.GetSceneObject().AddComponent<Engine::Image>();

    const auto corners = fill.GetCorners(); // bottom-left, top-left, top-right, bottom-right
    const glm::vec3 expected[] = {{-0.5f, 1.9f, 0}, {-0.5f, 2.1f, 0}, {0, 2.1f, 0}, {0, 1.9f, 0}};
    // Compared by index, so the order of the corners is checked along with their positions.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-5) << i;
        EXPECT_NEAR(corners[i].z, expected[i].z, 1e-5) << i;
    }
    EXPECT_EQ(fill.GetScreenRect().Size(), glm::vec2(0.0f)) << "world-space widgets have no screen rect";
    EXPECT_EQ(stage.Ui.GetDrawList().size(), 1u) << "drawn";
    EXPECT_EQ(stage.Ui.Raycast({540, 960}), nullptr) << "but never hit by the pointer";
    (void)image;
}

} // namespace
