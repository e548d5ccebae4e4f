#pragma once
// The main (rendering) camera: a perspective projection from the camera object's world placement,
// plus the conversions the game needs between world space, screen pixels and rays.
// Conventions: the camera looks along its +z with +y up (left-handed, as everywhere in the engine).
// Screen points are pixels with the origin at the TOP-LEFT corner of the viewport and y growing
// downwards, the same as the input module's pointer positions, so a pointer position can be passed
// straight to ScreenPointToRay. A screen point's z is the distance in front of the camera along its
// forward axis, in world units.
// The projection maps to OpenGL clip space (depth -1 at the near plane, +1 at the far plane).
// Main(): the first enabled camera tagged "MainCamera" (in the order cameras were enabled), or, when no
// camera has that tag, the first enabled camera; nullptr when none is enabled.
// Limitations: perspective only; no viewport rectangles or culling masks; the object's scale is ignored.
#include <glm/glm.hpp>

#include "platform/camera/Frustum.h"
#include "platform/scene/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ray.h"

namespace Engine {

class Camera : public Component {
public:
    float FieldOfView = 60.0f; // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;

    // The tag Main() looks for.
    static constexpr const char* kMainCameraTag = "MainCamera";
    // See the header comment.
    static Camera* Main();

    // Size of the viewport in pixels (default 1080 x 1920, the portrait reference); sizes below one
    // pixel count as one.
    void SetViewportSize(int width, int height);
    int GetPixelWidth() const { return _width; }
    int GetPixelHeight() const { return _height; }
    // Width over height.
    float GetAspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }

    // World to camera space (camera at the origin looking along +z).
    glm::mat4 GetViewMatrix() const;
    // Camera space to clip space.
    glm::mat4 GetProjectionMatrix() const;
    glm::mat4 GetViewProjectionMatrix() const { return GetProjectionMatrix() * GetViewMatrix(); }

    // The screen point (pixels, y down) of a world point; z is its distance in front of the camera.
    // Points behind the camera get z <= 0 and mirrored x and y, so check z before using x and y.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // The ray from the near plane through screen pixel (x, y).
    Ray ScreenPointToRay(glm::vec2 screen) const;

    // The view volume in world space.
    Frustum GetFrustum() const;
    // True when some of the box may be in view (see Frustum for how conservative this is).
    bool IsVisible(const Bounds& bounds) const { return GetFrustum().Intersects(bounds); }
    // True when the point is in view.
    bool IsVisible(glm::vec3 point) const { return GetFrustum().Contains(point); }

    // Shakes the drawn picture for `seconds` of game time by up to `strength` meters, fading out (a
    // hit on the player). Only what is drawn shakes: the camera's transform, its matrices above and the
    // pointer rays stay where they are.
    void Shake(float strength, float seconds);
    // The shake's offset now, in camera space (zero when none runs).
    glm::vec3 GetShakeOffset() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Normalized device coordinates (y up) of a screen pixel (y down).
    glm::vec2 ScreenToNdc(glm::vec2 screen) const;
    // Camera space at depth `depth` for normalized device coordinates (x, y).
    glm::vec3 ViewPointAt(glm::vec2 ndc, float depth) const;

    int _width = 1080;
    int _height = 1920;
    double _shakeStart = 0.0;
    float _shakeSeconds = 0.0f;
    float _shakeStrength = 0.0f;
};

} // namespace Engine
