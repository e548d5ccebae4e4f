/*
 * Recurses from an object up to its root canvas, or to a default frame when there is none, then
 * applies each RectTransform on the way back down. The result carries the pivot's canvas position,
 * the accumulated scale and the rect in local units, from which its methods convert between local,
 * canvas and screen coordinates.
 */
#include "platform/ui/Layout.h"

#include <glm/common.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace Engine {
namespace {

RectLayout ScreenRoot(float pixelsPerUnit) {
    RectLayout root;
    root.PixelsPerUnit = pixelsPerUnit;
    root.ScreenHeight = Screen::Size().y;
    // A screen 540 pixels wide at 0.5 pixels per unit is 1080 units wide. Origin and RectMin stay
    // zero, so the root's local space is canvas space.
    root.Size = Screen::Size() / pixelsPerUnit;
    return root;
}

// The frame objects outside any canvas are laid out in: a default screen-space canvas.
RectLayout DefaultRoot() {
    return ScreenRoot(Screen::Size().x / Canvas::DefaultReferenceWidth);
}

RectLayout RootOf(const Canvas& canvas) {
    if (canvas.RenderMode == CanvasRenderMode::ScreenSpace) return ScreenRoot(canvas.GetScaleFactor());
    RectLayout root;
    root.WorldSpace = true;
    root.CanvasTransform = &canvas.GetTransform();
    const RectTransform* rect = canvas.GetComponent<RectTransform>();
    const glm::vec2 pivot = rect ? rect->Pivot : glm::vec2(0.5f);
    root.Size = rect ? rect->SizeDelta : canvas.ReferenceResolution;
    root.RectMin = -pivot * root.Size;
    return root;
}

RectLayout ChildOf(const RectLayout& parent, const RectTransform& rect, glm::vec2 localScale) {
    const glm::vec2 anchorMin = parent.RectMin + rect.AnchorMin * parent.Size;
    const glm::vec2 anchorMax = parent.RectMin + rect.AnchorMax * parent.Size;
    // In a parent 1080 wide, anchors 0 and 1 with a SizeDelta of -40 give a width of 1040; equal
    // anchors leave just SizeDelta.
    const glm::vec2 size = anchorMax - anchorMin + rect.SizeDelta;
    const glm::vec2 pivotInParent = anchorMin + (anchorMax - anchorMin) * rect.Pivot + rect.AnchoredPosition;

    // Copying the parent hands the root's screen or world settings down the chain unchanged.
    RectLayout out = parent;
    // Uses the parent's scale only, so a widget's own scale does not move its pivot.
    out.Origin = parent.LocalToCanvas(pivotInParent);
    out.Scale = parent.Scale * localScale;
    out.Size = size;
    out.RectMin = -rect.Pivot * size;
    return out;
}

} // namespace

glm::vec2 RectLayout::LocalToScreen(glm::vec2 local) const {
    const glm::vec2 pixels = LocalToCanvas(local) * PixelsPerUnit;
    return {pixels.x, ScreenHeight - pixels.y};
}

std::optional<glm::vec2> RectLayout::ScreenToLocal(glm::vec2 pixel) const {
    // A zero scale cannot be inverted; the division below needs both axes nonzero.
    if (WorldSpace || Scale.x == 0.0f || Scale.y == 0.0f) return std::nullopt;
    const glm::vec2 canvas{pixel.x / PixelsPerUnit, (ScreenHeight - pixel.y) / PixelsPerUnit};
    return (canvas - Origin) / Scale;
}

ScreenRect RectLayout::GetScreenRect() const {
    if (WorldSpace) return {};
    const glm::vec2 a = LocalToScreen(RectMin);
    const glm::vec2 b = LocalToScreen(RectMin + Size);
    // Turning y down swaps the lower and upper corners, and a negative scale can swap either axis,
    // so min and max are sorted again.
    return {glm::min(a, b), glm::max(a, b)};
}

std::array<glm::vec3, 4> RectLayout::GetCorners() const {
    const std::array<glm::vec2, 4> local = {RectMin, RectMin + glm::vec2(0.0f, Size.y), RectMin + Size,
                                            RectMin + glm::vec2(Size.x, 0.0f)};
    std::array<glm::vec3, 4> out{};
    for (std::size_t i = 0; i < local.size(); ++i) {
        if (WorldSpace && CanvasTransform) {
            out[i] = CanvasTransform->TransformPoint(glm::vec3(LocalToCanvas(local[i]), 0.0f));
        } else {
            out[i] = glm::vec3(LocalToScreen(local[i]), 0.0f);
        }
    }
    return out;
}

RectLayout ComputeRectLayout(const SceneObject& object) {
    // Only a root canvas ends the recursion; a nested one falls through and is laid out like other
    // widgets.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return RootOf(*canvas);
    }
    const SceneObject* parent = object.GetParent();
    const RectLayout frame = parent ? ComputeRectLayout(*parent) : DefaultRoot();
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return frame;
    return ChildOf(frame, *rect, glm::vec2(object.GetTransform().GetLocalScale()));
}

} // namespace Engine
