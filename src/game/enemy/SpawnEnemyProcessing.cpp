/*
 * Turns the waves of each ready spawn box into enemies. Run takes the next wave from the box's
 * configuration and makes one spawn call per enemy, each picking its random point only when it
 * runs. The box then gets either a WaitTimer or a SpawnedTag, and both take it out of the filter,
 * so a box never starts two waves at once.
 */
#include "game/enemy/SpawnEnemyProcessing.h"

#include <algorithm>
#include <string>

#include "game/enemy/EnemyTemplates.h"
#include "levelspawner/Components.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenManager.h"
#include "view/ViewElement.h"

namespace Modules::RP::Enemy::Systems {

// The point is drawn in the box's local space and then taken to world space, so the box follows
// its object's transform. A size of (4, 2, 6) gives x in -2..2, y in -1..1 and z in -3..3.
glm::vec3 GetPointInsideCollider(const Engine::BoxCollider& box) {
    const glm::vec3 size = box.Size;
    const float x = Engine::Random::Range(-size.x / 2.0f, size.x / 2.0f);
    const float y = Engine::Random::Range(-size.y / 2.0f, size.y / 2.0f);
    const float z = Engine::Random::Range(-size.z / 2.0f, size.z / 2.0f);
    return box.GetTransform().TransformPoint({x, y, z});
}

// The entity is created only after every check has passed, so a failed spawn leaves no empty
// entity in the world.
bool SpawnEnemy(Ecs::World& world, std::string_view address, glm::vec3 position) {
    const Engine::TemplateRef source = LoadEnemyTemplate(address);
    if (!source) return false;
    Engine::SceneObject* instance = Engine::Instantiate(source, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!instance) return false;
    auto* element = instance->GetComponent<ViewHub::ViewElement>();
    if (!element) {
        Engine::Log::Error("enemy template '" + std::string(address) +
                           "' has no entity template on its root");
        // Without an element nothing would tie the instance to an entity, so it must not stay in
        // the scene.
        Engine::Destroy(*instance);
        return false;
    }
    element->Spawn(world.NewEntity(), world);
    return true;
}

void SpawnEnemyProcessing::Run(Ecs::Systems&) {
    if (_gamePlay.Count() == 0 || _tutorialEnemies.Count() > 0) return;
    const bool isNextWorld = _config->GetWorldNumber() > 2;
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    for (int entity : _spawnBoxes) {
        Components::SpawnBox& spawnBox = _spawnBoxes.Get<Components::SpawnBox>(entity);
        // A box without a configuration has no waves, so it counts as finished at once.
        if (!spawnBox.Config) {
            _world->Add<Components::SpawnedTag>(entity);
            continue;
        }
        Data::SpawnConfig& config = *spawnBox.Config;
        const Data::SpawnWave& wave = config.GetCurrentWave(isNextWorld);
        Ecs::World* world = _world;
        // Content checks the bound; a wave made some other way still never floods the scheduler.
        const int count = std::clamp(wave.SpawnCount, 0, Data::SpawnWave::MaxSpawnCount);
        for (int i = 0; i < count; ++i) {
            // Everything is captured by value, because a delayed call runs after this loop and its
            // variables are gone. The box and the level are held as handles that are checked again
            // at that time.
            auto spawn = [world, box = spawnBox.Box, level = _world->PackEntity(entity),
                          address = wave.EnemyTemplateRef.Address.Address] {
                const Engine::BoxCollider* collider = box.Get();
                if (!collider || world->IsDestroyed()) return;
                // The spawn belongs to the level that scheduled it: once that level is being replaced
                // (marked for cleaning) or gone, the enemy would appear in the next round instead.
                int owner = 0;
                if (!level.Unpack(*world, owner) || world->Has<LevelSpawner::CleanEntityTag>(owner)) return;
                SpawnEnemy(*world, address, GetPointInsideCollider(*collider));
            };
            if (tweens)
                tweens->DelayedCall(static_cast<float>(i) * _spawnDelay, std::move(spawn), true);
            else
                spawn();
        }
        // The wait spans the whole stagger. A count of 10 with NextWaveWaitTime 0.5 waits max(0.5,
        // 1.0) = 1 s, while the last enemy is due at 0.9 s.
        if (config.HandedOutWaves() < config.NumberOfWaves(isNextWorld))
            _world->Add<Utils::WaitTimer>(entity).RemainingTime =
                std::max(wave.NextWaveWaitTime, static_cast<float>(count) * _spawnDelay);
        else
            _world->Add<Components::SpawnedTag>(entity);
    }
}

} // namespace Modules::RP::Enemy::Systems
