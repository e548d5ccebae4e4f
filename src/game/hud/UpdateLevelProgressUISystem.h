#pragma once
// Feeds the kill-progress sliders: when a level has been spawned the count starts again and the
// level's enemy total is read from its spawn area (the last one, with several); in every frame in
// which enemies die, each slider moves to killed / total.
// Limitations: a level with no enemies (total 0) reads as complete (the slider's range clamps it).
#include "data/config/GameConfig.h"
#include "game/common/Components.h"
#include "game/enemy/Components.h"
#include "game/hud/HudComponents.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::UI::Systems {

class UpdateLevelProgressUISystem final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_config)(_spawned)(_dying)(_views)(_boxes); }
    void Run(Ecs::Systems& systems) override;

    int KilledEnemies() const { return _killedEnemies; }
    int NumberOfEnemiesSpawn() const { return _numberOfEnemiesSpawn; }

private:
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::FilterInject<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>> _spawned;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::Enemy, Components::DestroySignal>> _dying;
    Ecs::FilterInject<Ecs::Inc<SceneComponents::LevelProgressView>> _views;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::SpawnBox>> _boxes;
    int _killedEnemies = 0;
    int _numberOfEnemiesSpawn = 0;
};

} // namespace Modules::RP::UI::Systems
