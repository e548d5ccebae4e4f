/*
 * Keeps the fill fraction within 0..1 and cuts the screen rect down to the filled part by moving
 * one edge while the opposite edge stays put.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

ScreenRect Image::GetFilledScreenRect() const {
    ScreenRect rect = GetScreenRect();
    const glm::vec2 size = rect.Size();
    const float f = _fillAmount;
    switch (Fill) {
    case FillDirection::LeftToRight:
        rect.Max.x = rect.Min.x + size.x * f;
        break;
    case FillDirection::RightToLeft:
        // A rect from x 100 to 300 filled to 0.25 keeps Max.x and gets Min.x = 250.
        rect.Min.x = rect.Max.x - size.x * f;
        break;
    case FillDirection::BottomToTop: // pixels have y down: the bottom edge is Max.y
        rect.Min.y = rect.Max.y - size.y * f;
        break;
    case FillDirection::TopToBottom:
        rect.Max.y = rect.Min.y + size.y * f;
        break;
    case FillDirection::None:
    case FillDirection::Clockwise:
        break;
    }
    return rect;
}

} // namespace Engine
