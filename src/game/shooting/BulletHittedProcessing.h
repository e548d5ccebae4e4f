#pragma once
// Ends every arrow that touched an enemy this frame (HittedSignal on the arrow): a hit effect is
// requested and the arrow gets DestroySignal (pooled later in the frame unless a ricochet takes it).
#include "game/shooting/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::Shooting::Systems {

class BulletHittedProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_hits); }
    // Requests the hit effect of every hit arrow and marks it for destruction.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<Components::Bullet, Components::BulletAnimations, Components::HittedSignal>>
        _hits;
};

} // namespace Modules::RP::Shooting::Systems
