#pragma once
// Where a widget is: the result of laying out the RectTransform chain from its root canvas down to
// one object. Each RectTransform maps its local space (canvas units, y up, origin at its pivot) into
// its parent's: the anchors pick a region of the parent's rect, the size delta adds to that region's
// size, the anchored position moves the pivot from the anchors' reference point, and the object's
// local scale (x, y of its Transform) scales everything below around the pivot. Objects without a
// RectTransform pass their parent's rect through; objects outside any canvas are laid out against a
// default screen-space canvas.
// Limitations: the Transform's local position and rotation are not part of UI layout (move widgets by
// their anchored position); a layout holds a pointer to the canvas transform, so use it at once.
#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/ui/ScreenRect.h"

namespace Engine {

class SceneObject;
class Transform;

struct RectLayout {
    glm::vec2 Origin{0.0f};  // root-canvas position of the pivot
    glm::vec2 Scale{1.0f};   // root-canvas units per local unit
    glm::vec2 RectMin{0.0f}; // the rect's lower-left corner, local units from the pivot
    glm::vec2 Size{0.0f};    // the rect's size in local units
    bool WorldSpace = false;
    float PixelsPerUnit = 1.0f;                 // screen space: the canvas scale factor
    float ScreenHeight = 0.0f;                  // screen space: for turning y down
    const Transform* CanvasTransform = nullptr; // world space: places the canvas plane

    // A local point in root-canvas units (y up).
    glm::vec2 LocalToCanvas(glm::vec2 local) const { return Origin + Scale * local; }
    // A local point in screen pixels (y down); screen space only.
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    // A screen pixel in local units; nothing in world space or when a scale is zero.
    std::optional<glm::vec2> ScreenToLocal(glm::vec2 pixel) const;
    // The rect in screen pixels; empty in world space.
    ScreenRect GetScreenRect() const;
    // The rect's corners (bottom-left, top-left, top-right, bottom-right in local axes): world
    // positions in world space, pixel positions with z = 0 in screen space.
    std::array<glm::vec3, 4> GetCorners() const;
};

// Lays out `object` (see the rules above).
RectLayout ComputeRectLayout(const SceneObject& object);

} // namespace Engine
