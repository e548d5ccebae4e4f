#pragma once
// The life-drain bonus: every arrow hit of the frame heals the archer by the hit's damage (after
// critical hits and headshots) times DamageToLifeMultiplier, never above the maximum health.
#include "data/config/GameConfig.h"
#include "game/player/Components.h"
#include "game/shooting/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade {

class LifeDrainProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_config)(_upgrades)(_hits)(_players); }
    // Heals the archer once per hit.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<Shooting::Components::BulletHittedEnemySignal>> _hits;
    Ecs::FilterInject<Ecs::Inc<Player::Components::Player>> _players;
};

} // namespace Modules::RP::PlayerUpgrade
