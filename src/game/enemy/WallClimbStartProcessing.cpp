/*
 * Turns this frame's wall touches into climb records, looking up the wall's top once for all
 * touching entities.
 */
#include "game/enemy/WallClimbStartProcessing.h"

#include <optional>

#include "game/enemy/LadderEnemyMoveProcessing.h"

namespace Modules::RP::Enemy::Systems {

void WallClimbStartProcessing::Run(Ecs::Systems&) {
    if (_touched.Count() == 0) return;
    std::optional<glm::vec3> end;
    for (int entity : _levels)
        if (const Level::Wall* wall =
                CurrentWall(_levels.Get<Level::Components::Level>(entity), _upgrades->WallLevel))
            end = wall->GetClimbEndPosition();
    for (int entity : _touched) {
        const Engine::Transform* transform = _touched.Get<ViewHub::SceneView>(entity).Transform.Get();
        if (!transform) continue;
        const glm::vec3 p = transform->GetPosition();
        auto& climb = _world->Get<InteractionObject::Components::Climbing>(entity);
        // Clears the whole record first, so nothing of an earlier climb carries over.
        climb = InteractionObject::Components::Climbing{};
        climb.BeginPosition = p;
        // From (2, 0, 5) with a wall end of (0, 6, 8) the climb ends at (2, 6, 8).
        climb.EndPosition = end ? glm::vec3(p.x, end->y, end->z) : p + glm::vec3(0.0f, 6.0f, 0.0f);
    }
}

} // namespace Modules::RP::Enemy::Systems
