#pragma once
// Components of camera switching: one VirtualCamera entity per bound camera, and the request that
// makes one id live.
// SwitchCameraSignal is not removed at the end of the frame: CameraSwitchSystem takes it off once it
// has been applied, so a request raised after the camera group ran is applied in the next frame.
// Limitations: these records hold handles, not scene objects; a destroyed camera or target reads as none.
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Modules::CameraUtils {

// The entity side of a bound camera (created from CameraBindings at initialisation). Not to be
// confused with Engine::VirtualCamera, the scene component it refers to.
struct VirtualCamera {
    int id = 0;
    Engine::Ref<Engine::VirtualCamera> Camera;
};

// Request: make the cameras with id CameraId live with these targets and turn every other camera off.
// A null target clears that target on the camera.
struct SwitchCameraSignal {
    Engine::Ref<Engine::Transform> LookAt;
    Engine::Ref<Engine::Transform> Follow;
    int CameraId = 0;
};

} // namespace Modules::CameraUtils
