/*
 * Fills a new entity from the configuration of its type, then adds the tag that decides which
 * system steers it. SimpleEnemy hands it to EnemyTargetFinder, EnemyWithLadder to
 * LadderEnemyMoveProcessing.
 */
#include "game/enemy/EnemyTemplate.h"

#include "game/enemy/Components.h"
#include "levelspawner/Components.h"
#include "platform/services/Log.h"

namespace Modules::RP::Enemy::EntityTemplate {

void EnemyTemplate::OnSpawn(int entity, Ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    if (!_config) {
        Engine::Log::Error("EnemyTemplate on '" + GetSceneObject().GetName() +
                           "': _config is not set; the enemy is not made");
        return;
    }
    const Data::EnemyConfig& config = _config->GetEnemyConfig(_type);
    if (Engine::Slider* bar = _hpBar.Get()) {
        bar->SetMaxValue(config.HP);
        bar->SetValue(config.HP);
        // The bar stays hidden until the first hit, when HitEnemy shows it.
        bar->GetSceneObject().SetActive(false);
    }
    world.Get<LevelSpawner::LevelEntityTag>(entity); // a placed enemy may already have it
    auto& enemy = world.Add<Components::Enemy>(entity);
    // Only the address is kept, so the configuration must outlive the enemy.
    enemy.Config = &config;
    enemy.CurrentHP = config.HP;
    enemy.HPBar = _hpBar;
    enemy.Animations = _animations;
    switch (_type) {
    case Data::EnemyTypes::Tutorial:
        break;
    case Data::EnemyTypes::Ladder:
        world.Add<Components::EnemyWithLadder>(entity).Ladder = _ladder;
        break;
    // A type without its own case becomes a runner.
    default:
        world.Add<Components::SimpleEnemy>(entity);
        break;
    }
}

} // namespace Modules::RP::Enemy::EntityTemplate
