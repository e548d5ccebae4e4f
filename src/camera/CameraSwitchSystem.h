#pragma once
// Applies camera switch requests: for each SwitchCameraSignal, in filter order, every bound camera
// whose id matches is enabled and given the request's look-at and follow targets (in that order; a
// null target clears it), every other bound camera is disabled, and the signal is removed (an entity
// that carried only the signal ceases to exist). Several requests in one frame: the last one decides.
// An id no camera has turns every camera off. A bound camera that was destroyed is skipped; when a
// request names its id, a warning says so.
#include "camera/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::CameraUtils {

class CameraSwitchSystem final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_requests)(_cameras); }
    // Applies and removes every pending request.
    void Run(Ecs::Systems& systems) override;

private:
    // Switches the bound cameras for one request.
    void Apply(const SwitchCameraSignal& request);

    Ecs::FilterInject<Ecs::Inc<SwitchCameraSignal>> _requests;
    Ecs::FilterInject<Ecs::Inc<VirtualCamera>> _cameras;
};

} // namespace Modules::CameraUtils
