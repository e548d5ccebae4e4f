#pragma once
// Fades a whole subtree of widgets: every graphic at or below a canvas group draws with its own alpha
// times the alpha of each enabled group above it. The tween library fades it through IAlphaTarget.
// Limitations: alpha only; a group does not block or pass pointer input (a fully transparent graphic
// still takes hits).
#include "platform/scene/Component.h"
#include "platform/tween/AlphaTarget.h"

namespace Engine {

class CanvasGroup : public Component, public IAlphaTarget {
public:
    // Opacity multiplier for the subtree, 0..1 (not clamped here; drawing clamps).
    float Alpha = 1.0f;

    float GetAlpha() const override { return Alpha; }
    void SetAlpha(float alpha) override { Alpha = alpha; }
};

} // namespace Engine
