/*
 * Describes the camera components to the content registry, so that authored field names map to C++
 * members and each camera record is converted to a CameraIDEntry.
 */
#include "camera/Registration.h"

#include "camera/CameraBindings.h"
#include "camera/CameraUtilsProvider.h"

namespace Modules::CameraUtils {

void RegisterCameraUtilsTypes(Engine::ComponentRegistry& registry) {
    registry.Component<CameraBindings>("CameraBindings")
        .ComponentRecordList<Engine::VirtualCamera, CameraIDEntry>(
            "Cameras", &CameraBindings::Cameras, {Engine::FieldDef::Int("ID").MakeRequired()},
            [](Engine::Ref<Engine::VirtualCamera> camera, const Engine::FieldValueMap& values) {
                // Dereferencing the looked-up field relies on "ID" being declared required above.
                // A record with ID 2 becomes CameraIDEntry{2, camera}.
                return CameraIDEntry{static_cast<int>(Engine::FindField(values, "ID")->AsInt()), camera};
            });
    registry.Component<CameraUtilsProvider>("CameraUtilsProvider")
        .ComponentRef("_cameraBindings", &CameraUtilsProvider::_cameraBindings);
}

} // namespace Modules::CameraUtils
