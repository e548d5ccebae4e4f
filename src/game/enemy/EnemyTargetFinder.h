#pragma once
// Gives every simple enemy without a target entity somewhere to run during gameplay: once no ladder
// carrier is left and a ladder stands, a random ladder (dropping its wall point); otherwise, if it
// has none yet, a point 10 units beyond the wall line, the points spread from left to right by 0.1
// to 0.2 of the wall each and starting again near the left end.
// Limitations: _placeIndex lives with the system for the whole session (never reset per level).
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"
#include "view/SceneView.h"

namespace Modules::RP::Enemy::Systems {

class EnemyTargetFinder final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_gamePlay)(_enemies)(_carriers)(_ladders); }
    // Chooses targets (see the banner).
    void Run(Ecs::Systems& systems) override;

    // The position along the wall (0 left, 1 right) of the next wall point.
    float GetPlaceIndex() const { return _placeIndex; }

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Components::SimpleEnemy>, Ecs::Exc<Components::TargetedEntity>> _enemies;
    Ecs::FilterInject<Ecs::Inc<Components::EnemyWithLadder>> _carriers;
    Ecs::FilterInject<Ecs::Inc<InteractionObject::Components::Ladder, ViewHub::SceneView>> _ladders;
    float _placeIndex = 0.0f;
};

} // namespace Modules::RP::Enemy::Systems
