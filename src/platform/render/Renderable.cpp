#include "platform/render/Renderable.h"

#include "platform/camera/Camera.h"

namespace Engine {

bool Renderable::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    const Camera* camera = Camera::Main();
    return camera && camera->IsVisible(GetBounds());
}

} // namespace Engine
