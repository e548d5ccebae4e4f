#pragma once
// Starts the level's waves during gameplay, one after another: a wave schedules its enemies 0.1 s
// apart (unscaled delayed calls), each at a random point of the spawn box, then the spawn area waits
// (WaitTimer) for max(NextWaveWaitTime, SpawnCount × 0.1) s, or is marked finished (SpawnedTag)
// after its last wave. No wave starts while a tutorial enemy lives.
// A pending enemy belongs to the level that scheduled it: when its call runs after that level was
// marked for cleaning (the next level requested) or removed, it is not spawned.
// Limitations: without a TweenManager (TweenManager::Current) a wave's enemies all appear at once.
#include "core/ecs/TimeService.h"
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"
#include "utils/Components.h"

namespace Modules::RP::Enemy::Systems {

class SpawnEnemyProcessing final : public Ecs::IRunSystem {
public:
    // Gap between two enemies of one wave, seconds.
    static constexpr float _spawnDelay = 0.1f;

    void Inject(Ecs::Injector& in) { in(_world)(_config)(_gamePlay)(_spawnBoxes)(_tutorialEnemies); }
    // Starts the wave of every ready spawn area (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Components::SpawnBox>, Ecs::Exc<Utils::WaitTimer, Components::SpawnedTag>>
        _spawnBoxes;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, Tutorial::Components::TutorialTag>> _tutorialEnemies;
};

// A uniformly random point of the box's size around the box object's origin, in world space (the
// collider's centre offset is not added).
glm::vec3 GetPointInsideCollider(const Engine::BoxCollider& box);

// Instantiates the enemy template at `address` at `position` (facing +z) and spawns it into a new
// entity of `world`; false (logged) when the template cannot be loaded or has no entity template.
bool SpawnEnemy(Ecs::World& world, std::string_view address, glm::vec3 position);

} // namespace Modules::RP::Enemy::Systems
