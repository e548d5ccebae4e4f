#pragma once
// Sets the archer's health up in the frame a level was spawned: the bar's maximum becomes PlayerHP
// (times the MoreHP bonus multiplier from bonus level 1 on) plus the bought health upgrades'
// share, then the saved health is applied. With no saved health the archer keeps the health it was
// created with.
#include "data/config/GameConfig.h"
#include "game/player/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::Player::Systems {

class PlayerHPInit final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_config)(_upgrades)(_spawned)(_players); }
    // Applies the maximum and the saved health to every archer in a level-spawned frame.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>> _spawned;
    Ecs::FilterInject<Ecs::Inc<Components::Player>> _players;
};

} // namespace Modules::RP::Player::Systems
