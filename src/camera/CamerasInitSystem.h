#pragma once
// Creates one VirtualCamera entity per entry of the scene's CameraBindings, in array order, when the
// groups are initialised. Missing bindings (not set, or destroyed before start-up) are logged as an
// error and no camera is bound, so switch requests are consumed without effect; an entry without a
// camera is logged as a warning and skipped.
#include "camera/CameraBindings.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Ref.h"

namespace Modules::CameraUtils {

class CamerasInitSystem final : public Ecs::IInitSystem {
public:
    explicit CamerasInitSystem(Engine::Ref<CameraBindings> bindings) : _bindings(bindings) {}
    void Inject(Ecs::Injector& in) { in(_world); }
    // Creates the camera entities.
    void Init(Ecs::Systems& systems) override;

private:
    Engine::Ref<CameraBindings> _bindings;
    Ecs::World* _world = nullptr;
};

} // namespace Modules::CameraUtils
