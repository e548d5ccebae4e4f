#pragma once
// Systems provider of the physics bridge (a configuration asset): an empty group named after the asset,
// and the end-of-frame removal of Collidied and Triggered. Contacts are raised during the physics step
// before the frame's systems, so every system of the next frame run sees them once.
#include <memory>

#include "core/ecs/ISystemsProvider.h"
#include "platform/content/Asset.h"

namespace Modules::UPhysics {

class UPhysicsProvider : public Engine::Asset, public Modules::Root::ECS::ISystemsProvider {
public:
    // Registers the removal of Collidied, then Triggered, on `endFrame`; returns the empty group.
    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                             Ecs::Systems& mainSystems) override;
};

} // namespace Modules::UPhysics
