/*
 * Loads UI templates written as JSON and checks what reaches the live components. The text goes to
 * a temporary content root, a ContentDatabase reads it with a registry filled by RegisterUiTypes,
 * and Instantiate builds the objects on a Stage, whose 1080 x 1920 screen the pixel numbers rest
 * on. One test follows a valid screen through layout, alpha, object references and clicks. The
 * other covers a counter left without a button and values that must stop a template from loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TempContentRoot.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickCounter.h"
#include "platform/ui/Registration.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using namespace Engine;

// Built on the first call and shared by both tests. It is never deleted, so it outlives the
// databases built with it.
const ComponentRegistry& Registry() {
    static const ComponentRegistry* registry = [] {
        auto* reg = new ComponentRegistry();
        RegisterUiTypes(*reg);
        return reg;
    }();
    return *registry;
}

// Object references are paths from the object that holds the component: Fill is a child of Bar,
// while ../Ok climbs from Counter to the root first. The slider's Value of 50 lies outside its 10
// to 20 range and must still load.
const char* const kScreen = R"({"kind": "template", "components": [
    {"type": "Canvas", "RenderMode": "ScreenSpace", "SortOrder": 3, "ReferenceResolution": [540, 960],
     "ScaleMode": "MatchHeight"},
    {"type": "GraphicRaycaster"},
    {"type": "CanvasGroup", "Alpha": 0.5}],
  "children": [
    {"name": "Ok", "scale": [2, 1, 1], "components": [
      {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0], "Pivot": [0, 0],
       "AnchoredPosition": [10, 20], "SizeDelta": [100, 50]},
      {"type": "Image", "Color": [1, 0, 0, 0.5], "Sprite": "ok", "Fill": "LeftToRight", "FillAmount": 0.25},
      {"type": "Button", "Interactable": false},
      {"type": "ClickCounter"}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "Pivot": [1, 0.5]},
      {"type": "Text", "Content": "Hi", "FontSize": 20, "Alignment": "LowerRight", "RaycastTarget": false}]},
    {"name": "Bar", "components": [
      {"type": "RectTransform", "SizeDelta": [200, 20]},
      {"type": "Slider", "MinValue": 10, "MaxValue": 20, "Value": 50, "Direction": "BottomToTop",
       "FillRect": {"object": "Fill"}}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
    {"name": "Counter", "components": [{"type": "ClickCounter", "_button": {"object": "../Ok"}}]}]})";

TEST(UiRegistration, AuthoredWidgetsAreLaidOutDrawnAndClickedAsWritten) {
    TempContentRoot root;
    root.Write("templates/screen.json", kScreen);
    ContentDatabase content(root.Root(), Registry());
    ContentErrors errors;
    const auto screen = content.LoadTemplate("templates/screen", errors);
    ASSERT_NE(screen, nullptr) << errors.Format();
    // Sets the screen size, so it must exist before the canvas scale and pixel rectangles are read
    // below.
    UiTest::Stage stage;
    SceneObject* made = Instantiate(stage.Scenes, *screen);

    const auto& canvas = *made->GetComponent<Canvas>();
    EXPECT_EQ(canvas.RenderMode, CanvasRenderMode::ScreenSpace);
    EXPECT_EQ(canvas.SortOrder, 3);
    EXPECT_EQ(canvas.ReferenceResolution, glm::vec2(540, 960));
    EXPECT_EQ(canvas.ScaleMode, CanvasScaleMode::MatchHeight);
    // The width gives the same ratio, 1080 / 540 = 2, so it is the ScaleMode check above that
    // tells the modes apart.
    EXPECT_EQ(canvas.GetScaleFactor(), 2.0f) << "1920 pixels over 960 units";
    EXPECT_EQ(made->GetComponent<CanvasGroup>()->Alpha, 0.5f);

    // Anchored at the bottom-left, 10 x 20 units in, 100 x 50 units scaled twice along x, 2 px per unit.
    SceneObject& ok = *made->Find("Ok");
    const auto& image = *ok.GetComponent<Image>();
    // Pixel y grows downwards while canvas y grows upwards. The lower edge is 20 units up, 40 px,
    // and the upper edge 20 + 50 = 70 units, 140 px, both taken from 1920. Along x the left edge
    // is 10 * 2 = 20 and the width 100 * 2 * 2 = 400, which ends at 420.
    EXPECT_EQ(image.GetScreenRect().Min, glm::vec2(20, 1920 - 140));
    EXPECT_EQ(image.GetScreenRect().Max, glm::vec2(420, 1920 - 40));
    EXPECT_EQ(image.Color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(image.GetEffectiveAlpha(), 0.25f) << "the canvas group halves it";
    EXPECT_EQ(image.Sprite, "ok");
    EXPECT_EQ(image.Fill, FillDirection::LeftToRight);
    EXPECT_EQ(image.GetFillAmount(), 0.25f);
    EXPECT_TRUE(image.RaycastTarget);

    const auto& text = *made->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(text.Content, "Hi");
    EXPECT_EQ(text.FontSize, 20.0f);
    EXPECT_EQ(text.Alignment, TextAlignment::LowerRight);
    EXPECT_EQ(text.Color, glm::vec4(0, 0, 0, 1)) << "texts are black unless told";
    EXPECT_FALSE(text.RaycastTarget);
    const auto& label = *made->Find("Label")->GetComponent<RectTransform>();
    EXPECT_EQ(label.Pivot, glm::vec2(1, 0.5f));
    // The template gives Label neither anchors nor a size, so these are the defaults: centred
    // anchors and 100 x 100 units.
    EXPECT_EQ(label.AnchorMin, glm::vec2(0.5f));
    EXPECT_EQ(label.SizeDelta, glm::vec2(100));

    const auto& slider = *made->Find("Bar")->GetComponent<Slider>();
    EXPECT_EQ(slider.GetMinValue(), 10.0f);
    EXPECT_EQ(slider.GetMaxValue(), 20.0f);
    EXPECT_EQ(slider.GetValue(), 20.0f) << "an authored value beyond the range is clamped on wake";
    EXPECT_EQ(slider.GetDirection(), SliderDirection::BottomToTop);
    const auto* fill = made->Find("Bar/Fill")->GetComponent<RectTransform>();
    EXPECT_EQ(slider.GetFillRect(), fill);
    // The clamped value 20 is the top of the range, so the bar is full and the fill spans the
    // whole height. Fill was authored without anchors, and the default is 0.5, so 0 and 1 show
    // that the slider has driven it.
    EXPECT_EQ(fill->AnchorMin.y, 0.0f);
    EXPECT_EQ(fill->AnchorMax.y, 1.0f);

    // Both counters watch the button on "Ok": its own, and the one pointed at it.
    auto& button = *ok.GetComponent<Button>();
    // This one has no _button in the template and falls back to the button on its own object.
    const auto& own = *ok.GetComponent<ClickCounter>();
    const auto& pointed = *made->Find("Counter")->GetComponent<ClickCounter>();
    EXPECT_EQ(pointed.GetButton(), &button);
    // Clicked is returned even while the button is not interactable, so the result alone does not
    // prove that listeners ran. The counts do.
    EXPECT_EQ(stage.Ui.ClickByName("Ok"), ClickResult::Clicked);
    EXPECT_EQ(own.GetClickCount(), 0) << "authored as not interactable";
    button.Interactable = true;
    EXPECT_EQ(stage.Ui.ClickByName("Ok"), ClickResult::Clicked);
    EXPECT_EQ(own.GetClickCount(), 1);
    EXPECT_EQ(pointed.GetClickCount(), 1);

    // A counter that goes away stops listening.
    stage.Scenes.DestroyImmediate(made->Find("Counter")->GetComponent<ClickCounter>()->GetSceneObject());
    // The counter on Ok is the one left. A listener kept for the destroyed counter would be called
    // on the next click, after its object is gone.
    EXPECT_EQ(button.GetListenerCount(), 1);
}

// A missing button is a warning at run time and the object is still made, whereas a bad property
// value fails the load and yields no template.
TEST(UiRegistration, ACounterWithoutAButtonSaysSoAndBadValuesAreRefused) {
    TempContentRoot root;
    root.Write("templates/lonely.json", R"({"kind": "template", "name": "Lonely",
        "components": [{"type": "ClickCounter"}]})");
    root.Write("templates/flat.json", R"({"kind": "template",
        "components": [{"type": "Canvas", "ReferenceResolution": [1080, 0]}]})");
    root.Write("templates/overfull.json", R"({"kind": "template",
        "components": [{"type": "Image", "FillAmount": 1.5}]})");
    root.Write("templates/mode.json", R"({"kind": "template",
        "components": [{"type": "Canvas", "RenderMode": "Overlay"}]})");
    ContentDatabase content(root.Root(), Registry());
    UiTest::Stage stage;

    ContentErrors errors;
    const auto lonely = content.LoadTemplate("templates/lonely", errors);
    ASSERT_NE(lonely, nullptr) << errors.Format();
    // Must be open before Instantiate, because the message is logged while the object is being
    // made.
    Log::ScopedCapture log;
    const auto* counter = Instantiate(stage.Scenes, *lonely)->GetComponent<ClickCounter>();
    EXPECT_EQ(log.Count("ClickCounter on \"Lonely\": no button to count"), 1);
    EXPECT_EQ(counter->GetButton(), nullptr);

    // Pointer is the JSON path of the offending property, and Fragment a piece of the message that
    // tells the author what is accepted.
    struct Case {
        const char* Address;
        std::string Pointer;
        std::string Fragment;
    };
    const Case cases[] = {
        {"templates/flat", "/components/0/ReferenceResolution", "above 0"},
        {"templates/overfull", "/components/0/FillAmount", "[0, 1]"},
        {"templates/mode", "/components/0/RenderMode", "\"WorldSpace\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        // Fresh for each case, so the count of one below is not raised by errors from earlier
        // templates.
        ContentErrors bad;
        EXPECT_EQ(content.LoadTemplate(c.Address, bad), nullptr);
        ASSERT_EQ(bad.Count(), 1u) << bad.Format();
        EXPECT_EQ(bad.Items()[0].Pointer, c.Pointer);
        EXPECT_NE(bad.Items()[0].Message.find(c.Fragment), std::string::npos) << bad.Format();
    }
}

} // namespace
