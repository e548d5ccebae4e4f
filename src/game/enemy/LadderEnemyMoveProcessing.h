#pragma once
// Ladder carriers. In a frame with a spawned level (any state) the free ladder places are rebuilt:
// one more than the level's carriers, evenly along the current wall's ladder-place path from its
// start. During gameplay each new carrier takes a random free place (or, with none left, is
// destroyed at once without reward), walks to 1 unit in front of it and, within 1 unit, plants its
// ladder there: the carried object becomes the ladder entity, swings into place (0.5 s) and then
// shows its knock-down bar; the carrier becomes a simple enemy.
// Limitations: the swing needs a TweenManager (TweenManager::Current); without one the ladder is
// put in its final pose and its bar shown at once.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "core/ecs/TimeService.h"
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/level/Level.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"
#include "view/SceneView.h"

namespace Modules::RP::Enemy::Systems {

class LadderEnemyMoveProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) {
        in(_world)(_time)(_config)(_upgrades)(_spawned)(_gamePlay)(_newCarriers)(_carriers)(_levels)(_speedChangers);
    }
    // Rebuilds the places on a level spawn, then assigns places and moves and plants (see the banner).
    void Run(Ecs::Systems& systems) override;
    // A free place taken at random out of the list, or nothing when none is left.
    std::optional<glm::vec3> FindNextPosition();

    // The free ladder places of the current level.
    const std::vector<glm::vec3>& GetLadderPositions() const { return _ladderPositions; }

private:
    void RebuildPlaces();
    void Plant(int entity, const glm::vec3& place);

    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>> _spawned;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, Components::EnemyWithLadder>,
                      Ecs::Exc<Components::TargetedPosition>>
        _newCarriers;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, Components::EnemyWithLadder, ViewHub::SceneView,
                               Components::TargetedPosition>>
        _carriers;
    Ecs::FilterInject<Ecs::Inc<Level::Components::Level, Components::SpawnBox>> _levels;
    Ecs::Pool<Components::SpeedChanger>* _speedChangers = nullptr;
    std::vector<glm::vec3> _ladderPositions;
};

// The wall variant in use for `wallLevel` (element clamp(level − 1, 0, count − 1)), or nullptr.
Level::Wall* CurrentWall(const Level::Components::Level& level, int wallLevel);

} // namespace Modules::RP::Enemy::Systems
