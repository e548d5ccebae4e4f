#pragma once
// Ends the round as won: during gameplay, once the last wave has started and no enemy and no
// falling ladder is left. At the last level of a world it requests RoundCompletedState; at any other
// level it shows the bonus choice, leaves the gameplay state (no state until a bonus is picked),
// plays the win sound and raises LastEnemyKilled.
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP {

class RoundCompletedTracker final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_gamePlay)(_spawned)(_enemies)(_fallen); }
    // Ends the round when it has been cleared (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::SpawnedTag>> _spawned;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::Enemy>> _enemies;
    Ecs::FilterInject<Ecs::Inc<InteractionObject::Components::LadderFallen>> _fallen;
};

} // namespace Modules::RP
