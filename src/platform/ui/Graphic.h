#pragma once
// The base of drawn widgets (images, texts): a color with alpha, whether the pointer can hit it, and
// where it is. A graphic fills its object's rect (the parent's rect when the object has no
// RectTransform). The renderer draws, and the UiSystem hits, the graphics of shown canvases in draw
// order; see UiSystem.h.
// Alpha: Color.a, faded by the tween library through IAlphaTarget; canvas groups above multiply it.
// Limitations: hits are tested against the whole rect (no per-pixel alpha, no fill shape).
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/AlphaTarget.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScreenRect.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Component, public IAlphaTarget {
public:
    // Red, green, blue and alpha, each 0..1.
    glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};
    // False: the pointer passes through this graphic to whatever lies below.
    bool RaycastTarget = true;

    float GetAlpha() const override { return Color.a; }
    void SetAlpha(float alpha) override { Color.a = alpha; }
    // The alpha to draw with: Color.a times every enabled CanvasGroup at or above this object,
    // clamped to 0..1.
    float GetEffectiveAlpha() const;

    // The nearest canvas at or above this object, or nullptr.
    Canvas* GetCanvas() const;
    // True while this graphic is enabled, active and on a shown canvas (so it is drawn).
    bool IsDrawn() const;
    // Where the graphic is (its object's layout).
    RectLayout GetLayout() const { return ComputeRectLayout(GetSceneObject()); }
    // Its rect in screen pixels (empty on world-space canvases).
    ScreenRect GetScreenRect() const { return GetLayout().GetScreenRect(); }
};

} // namespace Engine
