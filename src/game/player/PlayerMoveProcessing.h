#pragma once
// Moves the archer along the wall by the joystick (only in gameplay; the screen's right and up map to
// world -x and -z) at PlayerSpeed, times the running-speed bonus from bonus level 1 on, and keeps it
// between the wall's ends (GameConfig LeftWallPoint / RightWallPoint, along x). It then picks the
// nearest targetable enemy (Enemy and SimpleEnemy, or a standing tutorial enemy: TutorialTag without
// Climbing) within PlayerShootRange of the moved archer (ties and the exact range included, the later
// in filter order winning), turns the archer to an enemy strictly inside the range or else along a
// movement of squared length above 0.1, stores the target in Player and feeds the running animation
// with the movement's squared length.
// Limitations: the last chosen enemy's transform is kept when none is chosen (Player.LookAtTransform
// may name a dead enemy; test LookAtEntity first). An enemy straight below or above the archer does
// not turn it (there is no horizontal direction to look along).
#include <glm/vec3.hpp>

#include "core/ecs/TimeService.h"
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/player/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "input/JoystickData.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"
#include "view/SceneView.h"

namespace Modules::RP::Player::Systems {

class PlayerMoveProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) {
        in(_world)(_time)(_config)(_upgrades)(_gamePlay)(_joysticks)(_players)(_enemies)(_tutorialEnemies);
    }
    // Moves, targets and turns every archer.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Joystick::JoystickData>> _joysticks;
    Ecs::FilterInject<Ecs::Inc<Components::Player, ViewHub::SceneView>> _players;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::Enemy, Enemy::Components::SimpleEnemy, ViewHub::SceneView>>
        _enemies;
    // Tutorial enemies are neither simple nor carriers, yet those standing are there to be shot; one
    // held on a tutorial ladder is there to be knocked down with it.
    Ecs::FilterInject<
        Ecs::Inc<Enemy::Components::Enemy, Tutorial::Components::TutorialTag, ViewHub::SceneView>,
        Ecs::Exc<InteractionObject::Components::Climbing>>
        _tutorialEnemies;

    glm::vec3 _moveDirection{0.0f};
    glm::vec3 _enemyDirection{0.0f};
    Engine::Ref<Engine::Transform> _nearEnemyTransform;
    Ecs::PackedEntity _nearEnemyEntity;
    float _minSqrMagnitude = 0.0f;
};

} // namespace Modules::RP::Player::Systems
