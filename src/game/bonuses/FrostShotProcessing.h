#pragma once
// The frost-arrow bonus: every arrow hit of the frame plays the arrow's frost effect and slows the
// hit enemy to FrostSpeedMultiplier for FrostActiveTime seconds (a new hit restarts the time), with
// its animations slowed alike and its frozen look on. The slow-down and its end are the enemy's own.
#include "data/config/GameConfig.h"
#include "game/shooting/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade {

class FrostShotProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_upgrades)(_hits); }
    // Freezes the enemies hit this frame.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<Shooting::Components::BulletHittedEnemySignal>> _hits;
};

} // namespace Modules::RP::PlayerUpgrade
