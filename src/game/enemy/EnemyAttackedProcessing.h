#pragma once
// Turns the attack clip's hit moment (AttackedSignal) into EnemyHittedSignal on the enemy's live
// target with the enemy's Damage. The damage is assigned, not added: several strikes in one frame
// deal the damage of the last enemy processed.
#include "game/enemy/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::Enemy::Systems {

class EnemyAttackedProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_attacked); }
    // Raises the archer's hit signals (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, Components::TargetedEntity, Components::AttackedSignal>>
        _attacked;
};

} // namespace Modules::RP::Enemy::Systems
