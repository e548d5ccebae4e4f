#pragma once
// Starts attacks of enemies that have reached the archer: at most once every _checkEvery seconds,
// for all enemies together, every enemy whose target is the live archer, whose reload has passed,
// that stands less than 0.5 units above or below it and within AttackRange, gets its attack
// trigger and a new LastAttackTime. The hit itself comes from the attack clip's event.
#include "core/ecs/TimeService.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"

namespace Modules::RP::Enemy::Systems {

class EnemyCanAttackTracker final : public Ecs::IRunSystem {
public:
    // `checkEvery`: seconds between two checks.
    explicit EnemyCanAttackTracker(float checkEvery) : _checkEvery(checkEvery) {}

    void Inject(Ecs::Injector& in) { in(_world)(_time)(_enemies); }
    // Checks the enemies when the interval has passed (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, ViewHub::SceneView, Components::TargetedEntity>,
                      Ecs::Exc<InteractionObject::Components::Climbing>>
        _enemies;
    float _checkEvery;
    float _lastCheckTime = -999.0f;
};

} // namespace Modules::RP::Enemy::Systems
