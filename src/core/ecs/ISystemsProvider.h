#pragma once
// A source of one ready system group for the start-up object's frame or fixed group.
// Providers are configuration assets or scene components; the start-up object adds the returned
// group to `mainSystems` itself.
#include <memory>

#include "platform/ecs/Systems.h"

namespace Modules::Root::ECS {

class ISystemsProvider {
public:
    virtual ~ISystemsProvider() = default;
    // Builds this provider's group on `world`. Signals that must vanish at the end of every run are
    // registered on `endFrame` (DelHere); shared objects injected into `mainSystems` reach every
    // group nested in it.
    virtual std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                                     Ecs::Systems& mainSystems) = 0;
};

} // namespace Modules::Root::ECS
