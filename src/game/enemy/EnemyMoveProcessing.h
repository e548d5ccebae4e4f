#pragma once
// Moves enemies during gameplay at their speed (times a frost factor): those with a target entity
// straight towards its transform, turning to face each step; those with a wall point through
// MoveTowards (turning only for steps of length 1 or more). Climbers are left alone. A target
// entity that died is dropped (the enemy stands still this frame and chooses again).
// Limitations: an enemy that does not move in a frame keeps its rotation.
#include "core/ecs/TimeService.h"
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"
#include "view/SceneView.h"

namespace Modules::RP::Enemy::Systems {

class EnemyMoveProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) {
        in(_world)(_time)(_config)(_gamePlay)(_targeted)(_forward)(_speedChangers);
    }
    // Moves the enemies (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, ViewHub::SceneView, Components::TargetedEntity>,
                      Ecs::Exc<InteractionObject::Components::Climbing>>
        _targeted;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, ViewHub::SceneView, Components::MoveForward>,
                      Ecs::Exc<Components::TargetedEntity, InteractionObject::Components::Climbing>>
        _forward;
    Ecs::Pool<Components::SpeedChanger>* _speedChangers = nullptr;
};

// This frame's step of an enemy: delta time × its speed, × its SpeedChanger factor when it has one.
float EnemyStep(const Components::Enemy& enemy, const Components::SpeedChanger* changer, float deltaTime);

} // namespace Modules::RP::Enemy::Systems
