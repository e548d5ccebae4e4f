#pragma once
// A canvas: the root of a tree of UI widgets. Widgets below it are laid out in canvas units and drawn
// and hit in hierarchy order (parent before children, children in sibling order; the last drawn is
// on top).
// Screen space: the canvas covers the whole screen. One canvas unit is GetScaleFactor() pixels, where
// the factor matches the reference width (default) or height: the game is a portrait phone layout
// (1080 x 1920), so matching the width keeps rows of buttons exactly as authored on every phone and
// lets anchors absorb the varying height. Canvas space has y up and its origin at the screen's
// bottom-left corner; screen pixels have y down (see ScreenRect).
// World space: the canvas is a flat panel in its object's local x-y plane, as big as its object's
// RectTransform size (or the reference resolution without one) in local units, so the object's
// transform places, turns and scales it in the world (world units per canvas unit = its scale).
// Turning it to the camera is the renderer's (or a helper component's) business. World-space
// canvases take no pointer input.
// Nested canvases: a canvas below another canvas is laid out as an ordinary widget of its parent and
// draws in place; its own sort order and render mode are not used. Disabling any canvas hides
// everything below it. Objects outside any canvas are laid out as if on a default screen-space canvas
// (reference 1080 x 1920, matching width), but nothing draws or hits them.
// Limitations: the canvas object's own position, rotation and scale are ignored in screen space.
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace Engine {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
// MatchWidth / MatchHeight: the reference width / height spans the screen. Expand: the whole reference
// resolution fits on the screen and the canvas grows along the screen's longer side (a landscape
// window gets a wider canvas, a tall phone a taller one), so widgets anchored to the edges stay on
// screen at any aspect ratio.
enum class CanvasScaleMode { MatchWidth, MatchHeight, Expand };

class Canvas final : public Component {
public:
    // The default reference resolution: the portrait phone screen the game is authored for.
    static constexpr float DefaultReferenceWidth = 1080.0f;
    static constexpr float DefaultReferenceHeight = 1920.0f;

    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpace;
    // Between root canvases: a higher order draws later (on top). Equal orders keep scene order.
    int SortOrder = 0;
    // The screen size the layout was authored for, in canvas units.
    glm::vec2 ReferenceResolution{DefaultReferenceWidth, DefaultReferenceHeight};
    CanvasScaleMode ScaleMode = CanvasScaleMode::MatchWidth;

    // True when no canvas sits above this one.
    bool IsRootCanvas() const;
    // The outermost canvas of this one's tree (this one when it is a root).
    const Canvas& GetRootCanvas() const;
    // True when the tree this canvas belongs to is in world space.
    bool IsWorldSpace() const { return GetRootCanvas().RenderMode == CanvasRenderMode::WorldSpace; }
    // Pixels per canvas unit in screen space (1 in world space).
    float GetScaleFactor() const;
    // The root canvas's size in canvas units (screen space: the screen divided by the scale factor).
    glm::vec2 GetSize() const;
    // True while this canvas and every canvas above it are enabled and active.
    bool IsShown() const;
};

} // namespace Engine
