#pragma once
// A UI image: a named sprite (or a plain colored rect without one) drawn over its rect, optionally
// filled only in part, e.g. a progress ring or a bar. Which sprite names exist is the renderer's
// business; the UI only carries the name.
// Limitations: linear fills report their visible part as a rect (GetFilledScreenRect); the radial
// fill is shaped by the renderer.
#include <string>

#include "platform/ui/Graphic.h"

namespace Engine {

class ComponentRegistry;
void RegisterUiTypes(ComponentRegistry& registry);

// How a partial fill grows as the fill amount goes from 0 to 1.
enum class FillDirection {
    None,        // not a filled image: always whole, the fill amount is ignored
    LeftToRight, // horizontal, from the left edge
    RightToLeft,
    BottomToTop, // vertical, from the bottom edge
    TopToBottom,
    Clockwise, // radial, clockwise from twelve o'clock
};

class Image : public Graphic {
public:
    // The sprite's name ("" draws a plain rect of Color).
    std::string Sprite;
    FillDirection Fill = FillDirection::None;

    // The filled fraction, 0..1.
    float GetFillAmount() const { return _fillAmount; }
    // Sets the filled fraction, clamped to 0..1 (NaN counts as 0).
    void SetFillAmount(float amount);
    // The fraction actually shown: the fill amount, or 1 when Fill is None.
    float GetShownFraction() const { return Fill == FillDirection::None ? 1.0f : _fillAmount; }
    // The visible part of the rect for linear fills, in screen pixels; the whole rect otherwise.
    ScreenRect GetFilledScreenRect() const;

private:
    friend void RegisterUiTypes(ComponentRegistry& registry);

    float _fillAmount = 1.0f;
};

} // namespace Engine
