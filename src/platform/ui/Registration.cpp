/*
 * Ties the names used in authored content to component types and their members, with defaults for
 * many fields and limits for some numbers. A single call to RegisterUiTypes describes the whole
 * module to the registry. Fields shared by images and texts go through one helper, and the canvas
 * resolution goes through a custom reader that rejects unusable sizes. Private members can be
 * bound because classes such as Image and ClickCounter name the function a friend.
 */
#include "platform/ui/Registration.h"

#include <limits>
#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickCounter.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Engine {
namespace {

// Serves as an open upper limit where only the lower one matters, as for FontSize.
constexpr float FloatMax = std::numeric_limits<float>::max();

// A canvas's reference resolution: both sides above zero.
std::optional<glm::vec2> ReadResolution(const ValueReader& value) {
    const std::optional<glm::vec2> size = value.Vec2();
    if (!size) return std::nullopt;
    // The negated comparisons also catch NaN, for which a plain "<= 0" test would be false. A size
    // of [0, 1920] is refused too, since scale factors divide by these sides.
    if (!(size->x > 0.0f) || !(size->y > 0.0f)) {
        value.Error("a reference resolution needs a width and a height above 0, got [" +
                    std::to_string(size->x) + ", " + std::to_string(size->y) + "]");
        return std::nullopt;
    }
    return size;
}

// The fields every graphic shares; `color` is the type's own default.
template <class T> TypeBuilder<T>& GraphicFields(TypeBuilder<T>& builder, glm::vec4 color) {
    // Returns the builder of the concrete type, so the caller can go on chaining that type's own
    // fields after the shared ones.
    return builder.Color("Color", &Graphic::Color, color)
        .Bool("RaycastTarget", &Graphic::RaycastTarget, true);
}

} // namespace

void RegisterUiTypes(ComponentRegistry& registry) {
    // The defaults here repeat the member initializers in Canvas.h; change both together, or
    // canvases made in code and from content may differ.
    registry.Component<Canvas>("Canvas")
        .Enum("RenderMode", &Canvas::RenderMode,
              {{"ScreenSpace", CanvasRenderMode::ScreenSpace}, {"WorldSpace", CanvasRenderMode::WorldSpace}},
              CanvasRenderMode::ScreenSpace)
        .Int("SortOrder", &Canvas::SortOrder, 0)
        .Custom<glm::vec2>("ReferenceResolution", &Canvas::ReferenceResolution,
                           "[width, height], both above 0", &ReadResolution,
                           glm::vec2(Canvas::DefaultReferenceWidth, Canvas::DefaultReferenceHeight))
        .Enum("ScaleMode", &Canvas::ScaleMode,
              {{"MatchWidth", CanvasScaleMode::MatchWidth},
               {"MatchHeight", CanvasScaleMode::MatchHeight},
               {"Expand", CanvasScaleMode::Expand}},
              CanvasScaleMode::MatchWidth);
    registry.Component<GraphicRaycaster>("GraphicRaycaster");
    // These limits concern authored values only: SetAlpha stores whatever it is given, and
    // Graphic::GetEffectiveAlpha clamps the final product.
    registry.Component<CanvasGroup>("CanvasGroup").Float("Alpha", &CanvasGroup::Alpha, 1.0f, 0.0f, 1.0f);

    registry.Component<RectTransform>("RectTransform")
        .Vec2("AnchorMin", &RectTransform::AnchorMin, glm::vec2(0.5f))
        .Vec2("AnchorMax", &RectTransform::AnchorMax, glm::vec2(0.5f))
        .Vec2("Pivot", &RectTransform::Pivot, glm::vec2(0.5f))
        .Vec2("AnchoredPosition", &RectTransform::AnchoredPosition)
        .Vec2("SizeDelta", &RectTransform::SizeDelta, glm::vec2(100.0f));

    auto image = registry.Component<Image>("Image");
    // FillAmount is bound straight to the private member and does not pass through SetFillAmount,
    // so its 0..1 limits are stated again here.
    GraphicFields(image, glm::vec4(1.0f))
        .String("Sprite", &Image::Sprite)
        .Enum("Fill", &Image::Fill,
              {{"None", FillDirection::None},
               {"LeftToRight", FillDirection::LeftToRight},
               {"RightToLeft", FillDirection::RightToLeft},
               {"BottomToTop", FillDirection::BottomToTop},
               {"TopToBottom", FillDirection::TopToBottom},
               {"Clockwise", FillDirection::Clockwise}},
              FillDirection::None)
        .Float("FillAmount", &Image::_fillAmount, 1.0f, 0.0f, 1.0f);

    // Kept in a named variable because GraphicFields takes the builder by non-const reference.
    auto text = registry.Component<Text>("Text");
    GraphicFields(text, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)) // texts are black by default
        .String("Content", &Text::Content)
        .Float("FontSize", &Text::FontSize, 36.0f, 0.0f, FloatMax)
        .Enum("Alignment", &Text::Alignment,
              {{"UpperLeft", TextAlignment::UpperLeft},
               {"UpperCenter", TextAlignment::UpperCenter},
               {"UpperRight", TextAlignment::UpperRight},
               {"MiddleLeft", TextAlignment::MiddleLeft},
               {"MiddleCenter", TextAlignment::MiddleCenter},
               {"MiddleRight", TextAlignment::MiddleRight},
               {"LowerLeft", TextAlignment::LowerLeft},
               {"LowerCenter", TextAlignment::LowerCenter},
               {"LowerRight", TextAlignment::LowerRight}},
              TextAlignment::MiddleCenter);

    registry.Component<Button>("Button").Bool("Interactable", &Button::Interactable, true);
    // Value gets no fixed limits here, because its bounds are themselves authored, as MinValue and
    // MaxValue.
    registry.Component<Slider>("Slider")
        .Float("MinValue", &Slider::_min, 0.0f)
        .Float("MaxValue", &Slider::_max, 1.0f)
        .Float("Value", &Slider::_value, 0.0f)
        .Enum("Direction", &Slider::_direction,
              {{"LeftToRight", SliderDirection::LeftToRight},
               {"RightToLeft", SliderDirection::RightToLeft},
               {"BottomToTop", SliderDirection::BottomToTop},
               {"TopToBottom", SliderDirection::TopToBottom}},
              SliderDirection::LeftToRight)
        .ComponentRef<RectTransform>("FillRect", &Slider::_fillRect);
    // The content name keeps the leading underscore, so content must spell it that way. Leaving it
    // unset is allowed: Awake then looks for a Button on the counter's own object.
    registry.Component<ClickCounter>("ClickCounter").ComponentRef<Button>("_button", &ClickCounter::_button);
}

} // namespace Engine
