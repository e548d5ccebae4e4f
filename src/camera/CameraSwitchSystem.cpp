/*
 * Works through the pending switch requests against the camera entities made at initialisation.
 * Run takes one request at a time and Apply makes a full pass over the cameras for it, so no state
 * is carried between requests or frames.
 */
#include "camera/CameraSwitchSystem.h"

#include <string>

#include "platform/services/Log.h"

namespace Modules::CameraUtils {

void CameraSwitchSystem::Run(Ecs::Systems&) {
    for (int entity : _requests) {
        Apply(_requests.Get<SwitchCameraSignal>(entity));
        // Removed only after Apply returns, because the request passed to it may refer to the
        // pool's own storage.
        _requests.GetPool<SwitchCameraSignal>().Del(entity);
    }
}

void CameraSwitchSystem::Apply(const SwitchCameraSignal& request) {
    for (int entity : _cameras) {
        const VirtualCamera& binding = _cameras.Get<VirtualCamera>(entity);
        Engine::VirtualCamera* camera = binding.Camera.Get();
        // Ids need not be unique: with cameras 1, 2 and 2, a request for 2 enables both of the
        // latter and disables the first.
        const bool chosen = binding.id == request.CameraId;
        if (!camera) {
            if (chosen)
                Engine::Log::Warning("CameraSwitchSystem: the virtual camera bound to id " +
                                     std::to_string(binding.id) + " was destroyed; it cannot be switched on");
            continue;
        }
        if (chosen) {
            camera->enabled = true;
            camera->LookAt = request.LookAt;
            camera->Follow = request.Follow;
        } else {
            camera->enabled = false;
        }
    }
}

} // namespace Modules::CameraUtils
