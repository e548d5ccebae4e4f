/*
 * Keeps a value within a range and turns it into anchors on the fill rect. Changes to the value or
 * a limit end in Clamp, which ends in ApplyFill, so the fill follows at once. A new fill rect or
 * direction goes straight to ApplyFill, as the value stays the same.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
float Sanitize(float v) {
    return std::isnan(v) ? 0.0f : v;
}
} // namespace

float Slider::GetNormalizedValue() const {
    // An empty range leaves here, before the division by max - min.
    if (!(_max > _min)) return 0.0f;
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetMinValue(float min) {
    _min = Sanitize(min);
    // Raising min past max moves the value to min, and a later SetMaxValue does not bring the old
    // value back.
    Clamp();
}

void Slider::SetMaxValue(float max) {
    _max = Sanitize(max);
    Clamp();
}

void Slider::SetValue(float value) {
    _value = std::isnan(value) ? _min : value;
    Clamp();
}

void Slider::SetNormalizedValue(float fraction) {
    const float f = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    // With limits 20 and 70, a fraction of 0.5 gives 20 + 50 * 0.5 = 45.
    SetValue(_min + (_max - _min) * f);
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    ApplyFill();
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    ApplyFill();
}

void Slider::Clamp() {
    // std::clamp needs its low end not above its high end, so an empty range takes the other
    // branch: min 5 and max 3 give 5.
    _value = _max > _min ? std::clamp(_value, _min, _max) : _min;
    ApplyFill();
}

void Slider::ApplyFill() {
    RectTransform* fill = _fillRect.Get();
    if (!fill) return;
    const float f = GetNormalizedValue();
    switch (_direction) {
    case SliderDirection::LeftToRight:
        fill->AnchorMin.x = 0.0f;
        fill->AnchorMax.x = f;
        break;
    case SliderDirection::RightToLeft:
        // A fraction of 0.25 gives anchors 0.75 to 1, a quarter held against the right edge.
        fill->AnchorMin.x = 1.0f - f;
        fill->AnchorMax.x = 1.0f;
        break;
    case SliderDirection::BottomToTop:
        fill->AnchorMin.y = 0.0f;
        fill->AnchorMax.y = f;
        break;
    case SliderDirection::TopToBottom:
        fill->AnchorMin.y = 1.0f - f;
        fill->AnchorMax.y = 1.0f;
        break;
    }
}

} // namespace Engine
