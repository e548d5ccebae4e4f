/*
 * Drives sliders, filled images and alpha from code and checks the numbers they produce. Slider
 * tests set a range and a value, then read the result back both from the slider and from the
 * anchors it writes to its fill rectangle. Image and alpha tests do the same for the cut pixel
 * rectangle and for the alpha left after the canvas groups above have been multiplied in. Each
 * test builds its own Stage, whose default screen gives one pixel per canvas unit here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using Engine::Slider;

// The tween library fades these through IAlphaTarget.
static_assert(std::is_base_of_v<Engine::IAlphaTarget, Engine::Image>);
static_assert(std::is_base_of_v<Engine::IAlphaTarget, Engine::Text>);
static_assert(std::is_base_of_v<Engine::IAlphaTarget, Engine::CanvasGroup>);

// Comparisons with NaN are false, so it can slip through a clamp made of plain less-than tests.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Min, Max and Set are applied in that order; Value and Normalized are what must come out.
struct SliderCase {
    const char* Name;
    float Min, Max, Set;
    float Value, Normalized;
};

// GoogleTest finds this by argument type and shows the name instead of the raw bytes of the
// struct.
void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.Name;
}

class SliderClamp : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderClamp, ValueStaysInRangeAndDrivesTheFill) {
    const SliderCase& c = GetParam();
    UiTest::Stage stage;
    auto& canvas = stage.MakeCanvas("Canvas");
    auto& bar = stage.MakeRect(canvas.GetSceneObject(), "Bar", 0, 0, 400, 40);
    auto& slider = bar.GetSceneObject().AddComponent<Slider>();
    auto& fill =
        stage.Scenes.CreateObject("Fill", &bar.GetSceneObject()).AddComponent<Engine::RectTransform>();
    // Makes the fill's size follow its anchors alone. With the default size of 100 units, the
    // width checked at the end would not be 400 times the normalized value.
    fill.StretchToParent();
    slider.SetFillRect(&fill);
    // The range goes in before the value, since SetValue clamps to the range it finds.
    slider.SetMinValue(c.Min);
    slider.SetMaxValue(c.Max);
    slider.SetValue(c.Set);
    EXPECT_FLOAT_EQ(slider.GetValue(), c.Value);
    EXPECT_FLOAT_EQ(slider.GetNormalizedValue(), c.Normalized);
    EXPECT_FLOAT_EQ(fill.AnchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(fill.AnchorMax.x, c.Normalized);
    EXPECT_NEAR(fill.GetScreenRect().Size().x, 400.0f * c.Normalized, 1e-3);
}

// NegativeRange gives (-4 + 10) / (-2 + 10) = 0.75. When Max is at or below Min the value stays at
// Min and the normalized value is 0, where a plain division by a zero width would give NaN or
// infinity.
INSTANTIATE_TEST_SUITE_P(Table, SliderClamp,
                         ::testing::Values(SliderCase{"Inside", 0, 200, 50, 50, 0.25f},
                                           SliderCase{"Below", 10, 20, -5, 10, 0},
                                           SliderCase{"Above", 10, 20, 25, 20, 1},
                                           SliderCase{"NegativeRange", -10, -2, -4, -4, 0.75f},
                                           SliderCase{"NaNIsMin", 3, 9, kNaN, 3, 0},
                                           SliderCase{"EmptyRangeHoldsMin", 5, 1, 3, 5, 0},
                                           SliderCase{"ZeroWidthRange", 4, 4, 7, 4, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SliderClamp, ChangingTheRangeReclampsAndOtherDirectionsMoveTheirEdge) {
    UiTest::Stage stage;
    auto& canvas = stage.MakeCanvas("Canvas");
    auto& slider = canvas.GetSceneObject().AddComponent<Slider>();
    auto& fill =
        stage.Scenes.CreateObject("Fill", &canvas.GetSceneObject()).AddComponent<Engine::RectTransform>();
    slider.SetFillRect(&fill);
    slider.SetMaxValue(100);
    slider.SetValue(80);
    slider.SetMaxValue(40); // the archer's maximum health dropped below the shown value
    EXPECT_FLOAT_EQ(slider.GetValue(), 40);
    slider.SetValue(10);
    slider.SetDirection(Engine::SliderDirection::RightToLeft);
    // 10 of 40 is a quarter. Filling from the right keeps the right edge at 1 and moves the left
    // one to 1 - 0.25. Changing the direction must rewrite the anchors at once, as no value is set
    // afterwards.
    EXPECT_FLOAT_EQ(fill.AnchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(fill.AnchorMax.x, 1.0f);
    slider.SetDirection(Engine::SliderDirection::BottomToTop);
    EXPECT_FLOAT_EQ(fill.AnchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(fill.AnchorMax.y, 0.25f);
    // Clamped to 1, which is the maximum of 40.
    slider.SetNormalizedValue(2.0f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 40);
}

TEST(ImageFill, AmountIsClampedAndLinearFillsCutTheRectFromTheirEdge) {
    UiTest::Stage stage;
    auto& canvas = stage.MakeCanvas("Canvas");
    // Pixels x 100..300, y 1420..1820.
    auto& image = stage.MakeImage(canvas.GetSceneObject(), "Ring", 100, 100, 200, 400);
    image.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.GetFillAmount(), 1.0f);
    image.SetFillAmount(kNaN);
    EXPECT_FLOAT_EQ(image.GetFillAmount(), 0.0f);
    image.SetFillAmount(0.25f);
    EXPECT_FLOAT_EQ(image.GetShownFraction(), 1.0f) << "not a filled image";

    struct Case {
        Engine::FillDirection Fill;
        Engine::ScreenRect Expected;
    };
    // A quarter of the 200 px width is 50 and of the 400 px height 100. Pixel y grows downwards,
    // so a fill from the bottom keeps the largest y values. Clockwise does not cut the rectangle.
    const Case cases[] = {
        {Engine::FillDirection::None, {{100, 1420}, {300, 1820}}},
        {Engine::FillDirection::LeftToRight, {{100, 1420}, {150, 1820}}},
        {Engine::FillDirection::RightToLeft, {{250, 1420}, {300, 1820}}},
        {Engine::FillDirection::BottomToTop, {{100, 1720}, {300, 1820}}},
        {Engine::FillDirection::TopToBottom, {{100, 1420}, {300, 1520}}},
        {Engine::FillDirection::Clockwise, {{100, 1420}, {300, 1820}}},
    };
    for (const Case& c : cases) {
        image.Fill = c.Fill;
        const Engine::ScreenRect got = image.GetFilledScreenRect();
        EXPECT_EQ(got.Min, c.Expected.Min) << static_cast<int>(c.Fill);
        EXPECT_EQ(got.Max, c.Expected.Max) << static_cast<int>(c.Fill);
    }
}

TEST(Alpha, CanvasGroupsMultiplyAndFadeTargetsWriteTheirOwnAlpha) {
    UiTest::Stage stage;
    auto& canvas = stage.MakeCanvas("Canvas");
    auto& group = canvas.GetSceneObject().AddComponent<Engine::CanvasGroup>();
    Engine::SceneObject& panel =
        stage.MakeRect(canvas.GetSceneObject(), "Panel", 0, 0, 10, 10).GetSceneObject();
    auto& inner = panel.AddComponent<Engine::CanvasGroup>();
    auto& text = stage.Scenes.CreateObject("Label", &panel).AddComponent<Engine::Text>();

    Engine::IAlphaTarget& fade = text;
    fade.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(text.Color.a, 0.5f);
    static_cast<Engine::IAlphaTarget&>(group).SetAlpha(0.5f);
    inner.Alpha = 0.8f;
    // Text 0.5, inner group 0.8 and outer group 0.5 multiply to 0.2.
    EXPECT_FLOAT_EQ(text.GetEffectiveAlpha(), 0.2f);
    inner.enabled = false;
    EXPECT_FLOAT_EQ(text.GetEffectiveAlpha(), 0.25f) << "a disabled group does not fade";
    // The inner group is still disabled, so the product is 3 * 0.5 = 1.5, cut to 1. Clamping the
    // text's own alpha first would give 0.5 instead.
    fade.SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(text.GetEffectiveAlpha(), 1.0f) << "drawing clamps";
}

} // namespace
