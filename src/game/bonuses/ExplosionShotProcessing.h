#pragma once
// The explosive-arrow bonus: every arrow that touched an enemy this frame explodes at its position;
// every enemy within ExplosionRange (on the "Enemy" physics layer, at most MaxColliders colliders)
// that is not already hit this frame gets HittedSignal with the explosion damage, and the arrow
// plays its explosion effect. The enemy the arrow touched normally takes both hits.
#include <array>

#include "data/config/GameConfig.h"
#include "game/shooting/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"
#include "platform/physics/Collider.h"
#include "view/SceneView.h"

namespace Modules::RP::PlayerUpgrade {

class ExplosionShotProcessing final : public Ecs::IRunSystem {
public:
    // Colliders examined per explosion.
    static constexpr int MaxColliders = 50;

    void Inject(Ecs::Injector& in) { in(_world)(_config)(_upgrades)(_bullets); }
    // Explodes every hitting arrow of the frame.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<Shooting::Components::Bullet, ViewHub::SceneView,
                               Shooting::Components::BulletAnimations, Shooting::Components::HittedSignal>>
        _bullets;
    std::array<Engine::Collider*, MaxColliders> _hitted{};
};

} // namespace Modules::RP::PlayerUpgrade
