#pragma once
// The enemy components the round flow and the level set-up need: a living enemy, the level's spawn
// area and its "last wave started" mark. The enemy feature adds the rest of the enemy record (health
// bar, animations) and the other enemy components when it is built.
// Limitations: minimal records; the spawn area's box is held by handle.
#include <memory>

#include "data/config/EnemyConfig.h"
#include "data/config/SpawnConfig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Ref.h"

namespace Modules::RP::Enemy::Components {

// Every living enemy; removed when it dies.
struct Enemy {
    const Data::EnemyConfig* Config = nullptr; // the record of its type
    float CurrentHP = 0.0f;
};

// Tag: an enemy that chooses targets and runs (a ladder carrier gets it after planting its ladder).
struct SimpleEnemy {};

// Signal on the archer's entity: an enemy hits it for Damage this frame.
struct EnemyHittedSignal {
    float Damage = 0.0f;
};

// The level's spawn area: the waves start from it.
struct SpawnBox {
    std::shared_ptr<Data::SpawnConfig> Config; // this level instance's own waves and cursor
    Engine::Ref<Engine::BoxCollider> Box;      // the area enemies appear in
};

// On the spawn area once its last wave has been started.
struct SpawnedTag {};

} // namespace Modules::RP::Enemy::Components
