#pragma once
// View component on a pooled effect: when the effect's particle system reports its stop, the effect
// goes back to its pool (InPoolTag), staying active where it played.
// Limitations: the particle system must sit on this component's object (stops are reported to the
// components of the system's own object).
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/World.h"
#include "view/ViewComponent.h"

namespace Modules::RP::Shooting::ViewComponents {

class PoolParticleEvent : public ViewHub::ViewComponent {
public:
    // Remembers the effect's entity and world.
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
    // Returns the effect to its pool.
    void OnParticleSystemStopped() override;

private:
    Ecs::PackedEntity _entity;
    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP::Shooting::ViewComponents
