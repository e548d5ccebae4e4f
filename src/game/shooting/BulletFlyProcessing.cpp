/*
 * Computes the pose of every flying arrow afresh from its launch record and the clock instead of
 * stepping it, so frame length adds no drift. Run turns elapsed time into a share of the flight,
 * and GetPosition turns that share into a point.
 */
#include "game/shooting/BulletFlyProcessing.h"

#include <algorithm>

#include "platform/scene/Rotation.h"

namespace Modules::RP::Shooting::Systems {

glm::vec3 BulletFlyProcessing::GetPosition(float completionPercentage, Components::Bullet& bullet) {
    const float p = completionPercentage;
    glm::vec3 aim = bullet.TargetPosition;
    if (bullet.TargetEntity.IsAlive(*_world)) {
        if (const Engine::Transform* target = bullet.Target.Get()) {
            // Stored without the lift, so once the target is gone the arrow heads for the bare
            // position, 0.5 lower.
            bullet.TargetPosition = target->GetPosition();
            aim = bullet.TargetPosition + glm::vec3(0.0f, TargetLift, 0.0f);
        }
    }
    const glm::vec3& start = bullet.Start;
    // Height uses the inverted curve: from 1 to 3, a curve value of 0.25 gives 1 + 2 * 0.75 = 2.5.
    return {start.x + (aim.x - start.x) * p,
            start.y + (aim.y - start.y) * (1.0f - _config->FlyCurve.Evaluate(p)),
            start.z + (aim.z - start.z) * p};
}

void BulletFlyProcessing::Run(Ecs::Systems&) {
    for (int entity : _bullets) {
        auto& bullet = _bullets.Get<Components::Bullet>(entity);
        Engine::Transform* transform = _bullets.Get<ViewHub::SceneView>(entity).Transform.Get();
        if (!transform) continue;
        // A zero flight time (a record not made by the spawner) counts as finished.
        const float p = bullet.FloatTime > 0.0f
                            ? std::clamp((_time->Time - bullet.SpawnTime) / bullet.FloatTime, 0.0f, 1.0f)
                            : 1.0f;
        // This call comes before the rotation because it refreshes the TargetPosition read there.
        const glm::vec3 position = GetPosition(p, bullet);
        transform->SetPositionAndRotation(position,
                                          Engine::LookRotation(bullet.TargetPosition - bullet.Start));
    }
}

} // namespace Modules::RP::Shooting::Systems
