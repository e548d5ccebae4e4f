/*
 * Climbs from a canvas to the outermost one by repeated parent lookups and answers scale, size and
 * visibility from the canvases it meets. Nothing is cached, so each call repeats the walk.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"

namespace Engine {
namespace {

// The search starts at the parent object: started at the canvas's own object it would find the
// canvas itself, and the loops below would never end.
const Canvas* ParentCanvas(const Canvas& canvas) {
    const SceneObject* parent = canvas.GetSceneObject().GetParent();
    return parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
}

} // namespace

bool Canvas::IsRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

const Canvas& Canvas::GetRootCanvas() const {
    const Canvas* canvas = this;
    while (const Canvas* parent = ParentCanvas(*canvas)) canvas = parent;
    return *canvas;
}

float Canvas::GetScaleFactor() const {
    const Canvas& root = GetRootCanvas();
    if (root.RenderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    const glm::vec2 screen = Screen::Size();
    const float byWidth = screen.x / root.ReferenceResolution.x;
    const float byHeight = screen.y / root.ReferenceResolution.y;
    float factor = byWidth;
    switch (root.ScaleMode) {
    case CanvasScaleMode::MatchWidth:
        factor = byWidth;
        break;
    case CanvasScaleMode::MatchHeight:
        factor = byHeight;
        break;
    case CanvasScaleMode::Expand:
        // With the default reference on a 1920 x 1080 screen, byWidth is about 1.78 and byHeight
        // 0.5625; the smaller wins, giving a canvas about 3413 x 1920 units.
        factor = std::min(byWidth, byHeight);
        break;
    }
    // A zero or broken reference resolution (bad content) falls back to one pixel per unit.
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

glm::vec2 Canvas::GetSize() const {
    return ComputeRectLayout(GetRootCanvas().GetSceneObject()).Size;
}

bool Canvas::IsShown() const {
    for (const Canvas* canvas = this; canvas; canvas = ParentCanvas(*canvas)) {
        if (!canvas->IsActiveAndEnabled()) return false;
    }
    return true;
}

} // namespace Engine
