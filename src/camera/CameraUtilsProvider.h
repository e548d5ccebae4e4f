#pragma once
// Systems provider of camera switching (a scene component): the group "CameraUtils" with
// CamerasInitSystem (given `_cameraBindings`) and CameraSwitchSystem. Nothing is registered for
// removal at the end of the frame: the switch system removes its own requests.
#include <memory>

#include "camera/CameraBindings.h"
#include "core/ecs/ISystemsProvider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Modules::CameraUtils {

class CameraUtilsProvider : public Engine::Component, public Modules::Root::ECS::ISystemsProvider {
public:
    Engine::Ref<CameraBindings> _cameraBindings; // the scene's switchable cameras

    // Builds the "CameraUtils" group.
    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                             Ecs::Systems& mainSystems) override;
};

} // namespace Modules::CameraUtils
