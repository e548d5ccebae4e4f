#pragma once
// A value bar (health bars, progress bars): a value kept inside [min, max] and shown by stretching
// its fill rect from one edge to the value's fraction (the fill rect's anchors along the slider's
// axis are set; everything else about the fill is left alone).
// Rules: every setter clamps the value to the range; a range whose max is below its min is empty and
// holds only min (fraction 0); a NaN value is taken as min, a NaN limit as 0.
// Limitations: display only, the pointer cannot drag it; no whole-number snapping.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

class ComponentRegistry;
void RegisterUiTypes(ComponentRegistry& registry);

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
public:
    float GetMinValue() const { return _min; }
    float GetMaxValue() const { return _max; }
    float GetValue() const { return _value; }
    // The value's place in the range, 0..1 (0 for an empty range).
    float GetNormalizedValue() const;
    // Sets the lower end (the value is clamped again).
    void SetMinValue(float min);
    // Sets the upper end (the value is clamped again).
    void SetMaxValue(float max);
    // Sets the value, clamped to the range.
    void SetValue(float value);
    // Sets the value by its place in the range (clamped to 0..1).
    void SetNormalizedValue(float fraction);

    // The rect that shows the fill (nullptr: none); it is updated at once.
    void SetFillRect(RectTransform* fill);
    RectTransform* GetFillRect() const { return _fillRect.Get(); }
    SliderDirection GetDirection() const { return _direction; }
    void SetDirection(SliderDirection direction);

protected:
    // Authored values are stored as written; the range rules apply from here on.
    void Awake() override { Clamp(); }

private:
    friend void RegisterUiTypes(ComponentRegistry& registry);

    void Clamp();
    void ApplyFill();

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _fillRect;
};

} // namespace Engine
