/*
 * Turns the scene's authored camera list into entities, which is the form CameraSwitchSystem
 * filters on. The list is walked once in Init, and each usable entry is copied into its own
 * entity, so the switching code does not go back to the bindings afterwards.
 */
#include "camera/CamerasInitSystem.h"

#include <string>

#include "camera/Components.h"
#include "platform/services/Log.h"

namespace Modules::CameraUtils {

void CamerasInitSystem::Init(Ecs::Systems&) {
    const CameraBindings* bindings = _bindings.Get();
    if (!bindings) {
        Engine::Log::Error("CameraUtilsProvider: _cameraBindings is not set or its object was destroyed; no "
                           "virtual camera is bound and camera switch requests have no effect");
        return;
    }
    for (std::size_t i = 0; i < bindings->Cameras.size(); ++i) {
        const CameraIDEntry& entry = bindings->Cameras[i];
        // Checked before the entity is created, so a skipped entry leaves no half-filled entity
        // behind.
        if (!entry.Camera) {
            Engine::Log::Warning("CameraBindings on '" + bindings->GetSceneObject().GetName() +
                                 "': Cameras[" + std::to_string(i) + "] (ID " + std::to_string(entry.ID) +
                                 ") has no virtual camera; the entry is skipped");
            continue;
        }
        VirtualCamera& camera = _world->Get<VirtualCamera>(_world->NewEntity());
        // Ids are copied without a duplicate check; two entries with the same id become two
        // entities that switch together.
        camera.id = entry.ID;
        camera.Camera = entry.Camera;
    }
}

} // namespace Modules::CameraUtils
