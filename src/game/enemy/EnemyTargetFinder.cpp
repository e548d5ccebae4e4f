/*
 * Writes the component that EnemyMoveProcessing follows: TargetedEntity for a ladder, MoveForward
 * for a wall point. Enemies already running to a wall point stay in _enemies and are tested again
 * each frame, so they turn to a ladder once the last carrier is gone.
 */
#include "game/enemy/EnemyTargetFinder.h"

#include <algorithm>

#include "platform/scene/Random.h"
#include "utils/FilterExtensions.h"

namespace Modules::RP::Enemy::Systems {

void EnemyTargetFinder::Run(Ecs::Systems&) {
    if (_gamePlay.Count() == 0 || _enemies.Count() == 0) return;
    for (int entity : _enemies) {
        if (_carriers.Count() == 0 && _ladders.Count() > 0) {
            const int ladder = Utils::GetRandomEntity(_ladders);
            if (ladder == Utils::NoEntity || !_world->Has<ViewHub::SceneView>(ladder)) continue;
            auto& target = _world->Get<Components::TargetedEntity>(entity);
            target.TargetEntity = _world->PackEntity(ladder);
            target.Target = _world->Get<ViewHub::SceneView>(ladder).Transform;
            _world->Del<Components::MoveForward>(entity);
        } else if (!_world->Has<Components::MoveForward>(entity)) {
            const float t = std::clamp(_placeIndex, 0.0f, 1.0f);
            const glm::vec3 left = _config->LeftWallPoint;
            // With _placeIndex at 0.25 and wall ends at x -4 and 4, the point lies at x -2, moved
            // 10 along z.
            _world->Add<Components::MoveForward>(entity).Target =
                left + (_config->RightWallPoint - left) * t + glm::vec3(0.0f, 0.0f, 10.0f);
            _placeIndex += Engine::Random::Range(0.1f, 0.2f);
            // An index of 0.95 plus 0.1 passes the end and restarts somewhere below 0.1.
            if (_placeIndex >= 1.0f) _placeIndex = Engine::Random::Range(0.0f, 0.1f);
        }
    }
}

} // namespace Modules::RP::Enemy::Systems
