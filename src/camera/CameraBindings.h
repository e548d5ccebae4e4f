#pragma once
// The scene's list of switchable virtual cameras, each under a numeric id. Game code names cameras
// only by these ids (SwitchCameraSignal); the list is read once, when the camera-switching group is
// initialised, so cameras added to it later are not picked up.
// Limitations: an entry without a camera is skipped (with a warning) at that point.
#include <vector>

#include "platform/camera/VirtualCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Modules::CameraUtils {

// One switchable camera: its id and the virtual camera it stands for.
struct CameraIDEntry {
    int ID = 0;
    Engine::Ref<Engine::VirtualCamera> Camera;
};

class CameraBindings : public Engine::Component {
public:
    std::vector<CameraIDEntry> Cameras; // in the order their entities are created
};

} // namespace Modules::CameraUtils
