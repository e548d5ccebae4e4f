#pragma once
// Ends every flying arrow that has lain at its end point for one more flight time (strictly more than
// twice its flight time since launch): its trigger is disarmed and it gets DestroySignal.
#include "core/ecs/TimeService.h"
#include "game/shooting/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::Shooting::Systems {

class BulletLandedTracker final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_time)(_bullets); }
    // Times out the arrows that missed.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::FilterInject<
        Ecs::Inc<Components::Bullet, Components::BulletAnimations, Components::BulletHitTrigger>,
        Ecs::Exc<Components::InPoolTag>>
        _bullets;
};

} // namespace Modules::RP::Shooting::Systems
