#pragma once
// The base of components that put something into the 3D scene (meshes, trails): the material they
// draw with, their world-space bounds and whether the main camera can see them. Visibility is a
// frustum test against the bounds, so it works headless too (the camera needs no window).
// Limitations: visibility asks the main camera only (Camera::Main); bounds are axis-aligned boxes,
// so the test is conservative (see Frustum).
#include <memory>

#include "platform/render/Material.h"
#include "platform/scene/Bounds.h"
#include "platform/scene/Component.h"

namespace Engine {

class Renderable : public Component {
public:
    // What the component draws with; nullptr draws opaque white.
    std::shared_ptr<Engine::Material> Material;

    // The box around what is drawn, in world space.
    virtual Bounds GetBounds() const = 0;
    // The colour to draw with: the material's, or opaque white without one; while a flash runs it is
    // mixed towards white, fading back over the flash.
    glm::vec4 GetColor() const { return ApplyFlash(Material ? Material->Color : glm::vec4(1.0f)); }
    // Shows the drawing white for `seconds` of game time, fading back to its colour (a hit).
    void Flash(float seconds);
    // How white a flash makes the drawing now, 0..1.
    float GetFlashAmount() const;
    // `color` as the running flash shows it (alpha kept).
    glm::vec4 ApplyFlash(glm::vec4 color) const;
    // True while the component is on and its bounds intersect the main camera's view (false without
    // a main camera).
    bool IsVisible() const;

private:
    double _flashStart = 0.0;
    float _flashSeconds = 0.0f;
};

} // namespace Engine
