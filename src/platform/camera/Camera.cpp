/*
 * Converts between world space, screen pixels and rays for a perspective camera, and finds the
 * main camera among the enabled ones. A static list, edited by OnEnable and OnDisable and read by
 * Main, holds the enabled cameras. The pixel conversions work from the field of view and aspect
 * directly, so they have to stay in step with GetProjectionMatrix. Shake only records a start
 * time, length and strength; GetShakeOffset derives the offset from the clock at each call.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Time.h"

namespace Engine {
namespace {

// Enabled cameras in the order they were enabled.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

// Smallest depth WorldToScreenPoint divides by, so a point level with the camera doesn't cause a
// division by zero.
constexpr float kMinDepth = 1e-6f;

} // namespace

Camera* Camera::Main() {
    Camera* fallback = nullptr;
    for (const Ref<Camera>& handle : EnabledCameras()) {
        Camera* camera = handle.Get();
        if (!camera || !camera->IsActiveAndEnabled()) continue;
        if (camera->CompareTag(kMainCameraTag)) return camera;
        if (!fallback) fallback = camera;
    }
    return fallback;
}

void Camera::OnEnable() {
    auto& cameras = EnabledCameras();
    // Dropping this camera's old entry first keeps it in the list once and moves it to the end, so
    // a re-enabled camera counts as the newest. Dead handles go at the same time.
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(),
                                 [this](const Ref<Camera>& c) { return !c.IsAlive() || c.Get() == this; }),
                  cameras.end());
    cameras.emplace_back(this);
}

void Camera::OnDisable() {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(),
                                 [this](const Ref<Camera>& c) { return !c.IsAlive() || c.Get() == this; }),
                  cameras.end());
}

void Camera::SetViewportSize(int width, int height) {
    // At least one pixel, as GetAspect and ScreenToNdc divide by these sizes.
    _width = std::max(1, width);
    _height = std::max(1, height);
}

glm::mat4 Camera::GetViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::GetProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), GetAspect(), NearClipPlane, FarClipPlane);
}

glm::vec2 Camera::ScreenToNdc(glm::vec2 screen) const {
    // Pixels grow downwards; normalized device y grows upwards.
    return {screen.x / static_cast<float>(_width) * 2.0f - 1.0f,
            1.0f - screen.y / static_cast<float>(_height) * 2.0f};
}

glm::vec3 Camera::ViewPointAt(glm::vec2 ndc, float depth) const {
    // Half the view height at depth 1. At 60 degrees it is tan(30) = 0.577, so ndc.y = 1 at depth
    // 10 lies 5.77 above the axis.
    const float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    return {ndc.x * depth * tanHalf * GetAspect(), ndc.y * depth * tanHalf, depth};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 view = glm::vec3(GetViewMatrix() * glm::vec4(world, 1.0f));
    const float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    const float depth = std::abs(view.z) < kMinDepth ? std::copysign(kMinDepth, view.z) : view.z;
    const glm::vec2 ndc(view.x / (depth * tanHalf * GetAspect()), view.y / (depth * tanHalf));
    // x and y come from the limited depth, but z is the unmodified view depth, so its sign still
    // tells points behind the camera.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(_width),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(_height), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const glm::vec2 ndc = ScreenToNdc(screen);
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * ViewPointAt(ndc, screen.z);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec2 ndc = ScreenToNdc(screen);
    const Transform& t = GetTransform();
    const glm::quat rotation = t.GetRotation();
    const glm::vec3 direction = rotation * ViewPointAt(ndc, 1.0f);
    return Ray(t.GetPosition() + rotation * ViewPointAt(ndc, NearClipPlane), direction);
}

Frustum Camera::GetFrustum() const {
    return Frustum::FromMatrix(GetViewProjectionMatrix());
}

void Camera::Shake(float strength, float seconds) {
    _shakeStart = Time::TimeAsDouble();
    _shakeSeconds = seconds;
    _shakeStrength = strength;
}

glm::vec3 Camera::GetShakeOffset() const {
    if (!(_shakeSeconds > 0.0f)) return glm::vec3(0.0f);
    const double elapsed = Time::TimeAsDouble() - _shakeStart;
    if (elapsed < 0.0 || elapsed >= _shakeSeconds) return glm::vec3(0.0f);
    // Runs from 1 down to 0 and is squared below, so halfway through the shake has a quarter of
    // its strength. The wobbles add up to at most 1.5 on an axis, which the division by 1.5 brings
    // back to the strength.
    const float fade = 1.0f - static_cast<float>(elapsed / _shakeSeconds);
    const float t = static_cast<float>(elapsed);
    // Two unrelated fast wobbles, so the picture jolts rather than swings.
    return glm::vec3(std::sin(t * 71.0f) + 0.5f * std::sin(t * 133.0f),
                     std::cos(t * 89.0f) + 0.5f * std::sin(t * 157.0f), 0.0f) *
           (_shakeStrength * fade * fade / 1.5f);
}

} // namespace Engine
