/*
 * Works out a white flash from its stored start time and length on each query, so nothing has to
 * tick it, and tests the bounds against the main camera.
 */
#include "platform/render/Renderable.h"

#include "platform/camera/Camera.h"
#include "platform/scene/Time.h"

namespace Engine {

void Renderable::Flash(float seconds) {
    _flashStart = Time::TimeAsDouble();
    _flashSeconds = seconds;
}

float Renderable::GetFlashAmount() const {
    // Written as a negation so that NaN, like zero or less, means no flash.
    if (!(_flashSeconds > 0.0f)) return 0.0f;
    const double elapsed = Time::TimeAsDouble() - _flashStart;
    if (elapsed < 0.0 || elapsed >= _flashSeconds) return 0.0f;
    return 1.0f - static_cast<float>(elapsed / _flashSeconds);
}

glm::vec4 Renderable::ApplyFlash(glm::vec4 color) const {
    const float amount = GetFlashAmount();
    if (amount <= 0.0f) return color;
    // Even at full strength 15 % of the colour remains.
    return glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), amount * 0.85f), color.a);
}

bool Renderable::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    const Camera* camera = Camera::Main();
    return camera && camera->IsVisible(GetBounds());
}

} // namespace Engine
