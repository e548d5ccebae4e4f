#pragma once
// The archer's shooting decision, in gameplay only: an archer that is not reloading and whose target
// (Player.LookAtEntity) is a living enemy raises one ShotSignal on a new entity (its shoot point, the
// target and the target's position now), starts reloading for ReloadTime (times the reload bonus
// from bonus level 1 on) and plays the shot animation.
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/player/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"
#include "view/SceneView.h"

namespace Modules::RP::Player::Systems {

class PlayerTryToShoot final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_upgrades)(_gamePlay)(_ready)(_enemies); }
    // Shoots with every ready archer that has a living target.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Components::Player, ViewHub::SceneView>, Ecs::Exc<Components::Reload>> _ready;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::Enemy>> _enemies;
};

} // namespace Modules::RP::Player::Systems
