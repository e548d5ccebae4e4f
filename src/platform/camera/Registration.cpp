/*
 * Describes the fields of Camera and VirtualCamera to the component registry, with defaults and,
 * for the floats, bounds. The defaults are read from freshly constructed objects, so a changed
 * initializer in either class carries over without an edit here.
 */
#include "platform/camera/Registration.h"

#include <limits>

#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"

namespace Engine {

void RegisterCameraTypes(ComponentRegistry& registry) {
    constexpr float FloatMax = std::numeric_limits<float>::max();
    // Field of view in degrees, strictly between a closed and a flat projection.
    constexpr float MinFov = 1.0f;
    // The camera's formulas use the tangent of half this angle, which is 0 at 0 degrees and grows
    // without bound toward 180.
    constexpr float MaxFov = 179.0f;

    const Camera camera;
    registry.Component<Camera>("Camera")
        .Float("FieldOfView", &Camera::FieldOfView, camera.FieldOfView, MinFov, MaxFov)
        .Float("NearClipPlane", &Camera::NearClipPlane, camera.NearClipPlane, 0.001f, FloatMax)
        .Float("FarClipPlane", &Camera::FarClipPlane, camera.FarClipPlane, 0.001f, FloatMax);

    const VirtualCamera virtualCamera;
    // The damping bounds start at 0, the value that makes UpdateState close the whole gap at once.
    registry.Component<VirtualCamera>("VirtualCamera")
        .Int("Priority", &VirtualCamera::Priority, virtualCamera.Priority)
        .TransformRef("Follow", &VirtualCamera::Follow)
        .TransformRef("LookAt", &VirtualCamera::LookAt)
        .Vec3("FollowOffset", &VirtualCamera::FollowOffset, virtualCamera.FollowOffset)
        .Float("Damping", &VirtualCamera::Damping, virtualCamera.Damping, 0.0f, FloatMax)
        .Float("LookAtDamping", &VirtualCamera::LookAtDamping, virtualCamera.LookAtDamping, 0.0f, FloatMax)
        .Float("FieldOfView", &VirtualCamera::FieldOfView, virtualCamera.FieldOfView, MinFov, MaxFov);
}

} // namespace Engine
