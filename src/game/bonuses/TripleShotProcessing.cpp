/*
 * Turns each pending shot signal into n more signals. For every shot it gathers the enemies in
 * range into _near, spends the count on them from the nearest outward, and puts the remainder on
 * the ground to either side of the original landing point. _near is scratch space refilled per
 * shot, so its contents mean nothing between shots. Every signal raised here goes through
 * RaiseShot, which gives it its own entity.
 */
#include "game/bonuses/TripleShotProcessing.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "data/config/PlayerUpgradesExtension.h"
#include "game/upgrades/Components.h"

namespace Modules::RP::PlayerUpgrade {

using Shooting::Components::ShotSignal;

void TripleShotProcessing::AddNear(const NearEnemy& near) {
    // lower_bound gives the first entry that is not nearer, so an equal distance can only sit
    // exactly there and one comparison finds it. Inserting at that spot keeps the list sorted
    // without a separate sort.
    const auto at = std::lower_bound(_near.begin(), _near.end(), near.Distance,
                                     [](const NearEnemy& e, float d) { return e.Distance < d; });
    if (at != _near.end() && at->Distance == near.Distance) return;
    _near.insert(at, near);
}

void TripleShotProcessing::RaiseShot(glm::vec3 shootPoint, const Engine::Ref<Engine::Transform>& target,
                                     glm::vec3 position, Ecs::PackedEntity entity) {
    const int signalEntity = _world->NewEntity();
    ShotSignal& shot = _world->Add<ShotSignal>(signalEntity);
    shot.ShootPoint = shootPoint;
    shot.Target = target;
    shot.TargetPosition = position;
    shot.TargetEntity = entity;
    _world->Add<Components::TripleShootTag>(signalEntity);
}

void TripleShotProcessing::Run(Ecs::Systems&) {
    if (_upgrades->TripleShotLevel < 1 || _shots.Count() == 0) return;
    _pending.clear();
    for (int entity : _shots) _pending.push_back(entity);
    const int n = Data::PlayerUpgradesExtension::GetUpgrade(_config->TripleShootNumberOfArrows,
                                                            _upgrades->TripleShotLevel);
    const float rangeSqr = _config->TripleShootEnemyFindRangeSqr();
    for (int player : _players) {
        const Engine::Transform* archer = _players.Get<ViewHub::SceneView>(player).Transform.Get();
        const glm::vec3 right = archer ? archer->Right() : glm::vec3(1.0f, 0.0f, 0.0f);
        for (int signalEntity : _pending) {
            // A copy: raising shots adds to the pool this signal lives in.
            const ShotSignal shot = _world->Get<ShotSignal>(signalEntity);
            // A shot without a target transform is measured from where it lands.
            const glm::vec3 around = shot.Target ? shot.Target->GetPosition() : shot.TargetPosition;
            _near.clear();
            for (int enemy : _enemies) {
                const Ecs::PackedEntity packed = _world->PackEntity(enemy);
                if (packed == shot.TargetEntity) continue;
                const Engine::Ref<Engine::Transform>& transform =
                    _enemies.Get<ViewHub::SceneView>(enemy).Transform;
                if (!transform) continue;
                const glm::vec3 d = transform->GetPosition() - around;
                const float distance = glm::dot(d, d);
                // Both sides are squared, which avoids a root; an enemy exactly at the range is
                // left out.
                if (distance < rangeSqr) AddNear({packed, transform, distance});
            }
            int used = 0;
            for (const NearEnemy& near : _near) {
                if (used >= n) break;
                RaiseShot(shot.ShootPoint, near.EnemyTransform, near.EnemyTransform->GetPosition(),
                          near.EnemyEntity);
                ++used;
            }
            // With n = 3 and two enemies near, r is 1 and one ground shot follows.
            const int r = n - used;
            // The loop takes r + 1 steps and skips k = 0, where the original shot already lands,
            // so exactly r shots are raised. For r = 2, k runs -1, 0, 1 and gives one shot per
            // side; for r = 3 it runs -1, 0, 1, 2, so the odd shot goes to the right; for r = 0
            // only the skipped step remains.
            for (int i = 0; i <= r; ++i) {
                const int k = i - r / 2;
                if (k == 0) continue;
                RaiseShot(shot.ShootPoint, {},
                          shot.TargetPosition + static_cast<float>(k) * _config->TripleShootArea * right, {});
            }
        }
    }
}

} // namespace Modules::RP::PlayerUpgrade
