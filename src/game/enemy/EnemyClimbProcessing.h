#pragma once
// Performs every climb (any game state): on its start the climb pose and animation go on and the
// navigation agent off; the enemy then moves in a straight line from the climb's begin to its end
// (following a live ladder) over LadderClimbTime, or over WallClimbTime × the wall level's factor
// for a wall climb, facing +z. When the time is up the pose resets, the agent comes back on, the
// enemy targets the archer and is marked as on the wall.
// Limitations: a record whose StartTime is below 1 s counts as fresh and restarts the climb, so
// climbs that begin within the first second of game time restart until that second has passed.
#include "core/ecs/TimeService.h"
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/player/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"
#include "view/toolbox/Components.h"

namespace Modules::RP::Enemy::Systems {

class EnemyClimbProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_time)(_config)(_upgrades)(_climbers)(_players); }
    // Moves every climber (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, InteractionObject::Components::Climbing, ViewHub::SceneView,
                               Toolbox::NavMeshAgentRef>>
        _climbers;
    Ecs::FilterInject<Ecs::Inc<Player::Components::Player, ViewHub::SceneView>> _players;
};

} // namespace Modules::RP::Enemy::Systems
