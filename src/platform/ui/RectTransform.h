#pragma once
// The layout data of a UI widget: anchors, pivot, anchored position and size delta, relative to the
// parent widget's rect (see Layout.h for how they combine). Sits next to the object's Transform,
// whose local scale scales the widget around its pivot.
// Limitations: no rotation; layouts are computed on demand (walking up to the canvas), not cached.
#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScreenRect.h"

namespace Engine {

class RectTransform final : public Component {
public:
    // Corners of the parent's rect the widget's own corners follow, as fractions (0..1, y up).
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    // The widget's reference point as a fraction of its own rect (0, 0 = bottom-left).
    glm::vec2 Pivot{0.5f, 0.5f};
    // The pivot's offset from the anchors' reference point, in parent units.
    glm::vec2 AnchoredPosition{0.0f, 0.0f};
    // Added to the size of the anchored region (with anchors together: the widget's size).
    glm::vec2 SizeDelta{100.0f, 100.0f};

    // The full layout of this widget.
    RectLayout GetLayout() const { return ComputeRectLayout(GetSceneObject()); }
    // The widget's size in its own units.
    glm::vec2 GetSize() const { return GetLayout().Size; }
    // The widget's lower-left corner in its own units, relative to the pivot (-Pivot * size).
    glm::vec2 GetRectMin() const { return GetLayout().RectMin; }
    // The widget's rect in screen pixels (empty for world-space canvases).
    ScreenRect GetScreenRect() const { return GetLayout().GetScreenRect(); }
    // A screen pixel in the widget's local units (from its pivot, y up); nothing in world space.
    std::optional<glm::vec2> ScreenPointToLocalPoint(glm::vec2 pixel) const {
        return GetLayout().ScreenToLocal(pixel);
    }
    // The four corners (see RectLayout::GetCorners).
    std::array<glm::vec3, 4> GetCorners() const { return GetLayout().GetCorners(); }
    // Anchors at the parent's corners, no offsets: the widget fills its parent.
    void StretchToParent();
};

} // namespace Engine
