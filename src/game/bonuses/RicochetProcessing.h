#pragma once
// The ricochet bonus: an arrow that hit an enemy this frame flies on to the nearest other enemy
// (farther than RicochetMinSqrDistance, nearer than NOT_NEAR squared), up to NumberOfRicochet times
// per launch, with RicochetDmgMultiplier times the player damage. A ricochet is used up even when no
// new target is found; then, and once none is left, the arrow is pooled as usual.
#include "core/ecs/TimeService.h"
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/shooting/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"

namespace Modules::RP::PlayerUpgrade {

class RicochetProcessing final : public Ecs::IRunSystem {
public:
    // The start value of the best squared distance, and the mark for no target found.
    static constexpr float NOT_NEAR = 9999.0f;

    void Inject(Ecs::Injector& in) { in(_world)(_time)(_config)(_upgrades)(_bullets)(_enemies); }
    // Re-aims this frame's hitting arrows that have ricochets left.
    void Run(Ecs::Systems& systems) override;

private:
    // Points the arrow at the found enemy and keeps it from being pooled this frame.
    void ReAim(int bullet, glm::vec3 from);

    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<Shooting::Components::Bullet, ViewHub::SceneView,
                               Shooting::Components::BulletHitTrigger, Shooting::Components::HittedSignal>>
        _bullets;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::Enemy, ViewHub::SceneView>,
                      Ecs::Exc<Shooting::Components::HittedSignal>>
        _enemies;
    Engine::Ref<Engine::Transform> _nearEnemy;
    Ecs::PackedEntity _nearEnemyEntity;
    float _sqrMagnitude = NOT_NEAR;
};

} // namespace Modules::RP::PlayerUpgrade
