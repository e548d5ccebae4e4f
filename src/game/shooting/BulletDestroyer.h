#pragma once
// Returns every arrow with DestroySignal to the pool: trail off, scene object hidden, InPoolTag on,
// and the per-flight extras (BulletRicocheted, CustomDamage) removed. Arrow entities are never
// destroyed.
#include "game/common/Components.h"
#include "game/shooting/Components.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"

namespace Modules::RP::Shooting::Systems {

class BulletDestroyer final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_bullets); }
    // Pools every finished arrow.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<Components::Bullet, ViewHub::SceneView, Components::BulletAnimations,
                               RP::Components::DestroySignal>>
        _bullets;
};

} // namespace Modules::RP::Shooting::Systems
