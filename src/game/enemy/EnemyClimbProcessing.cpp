/*
 * Drives each climb from its start time rather than by adding steps, so the position depends only
 * on how long the climb has run. StartClimbingTag marks a climb whose start is already recorded;
 * the pass that ends the climb removes both the tag and Climbing, which takes the enemy out of
 * this loop. Whether the ladder is alive is read again every frame, so a ladder lost on the way
 * switches the climb to the wall duration.
 */
#include "game/enemy/EnemyClimbProcessing.h"

#include <algorithm>

#include "data/config/PlayerUpgradesExtension.h"
#include "game/enemy/EnemyAnimations.h"

namespace Modules::RP::Enemy::Systems {

void EnemyClimbProcessing::Run(Ecs::Systems&) {
    using InteractionObject::Components::Climbing;
    const float now = _time->Time;
    for (int entity : _climbers) {
        auto& climb = _climbers.Get<Climbing>(entity);
        const Components::Enemy& enemy = _climbers.Get<Components::Enemy>(entity);
        Engine::NavMeshAgent* agent = _climbers.Get<Toolbox::NavMeshAgentRef>(entity).Ref.Get();
        SceneComponents::EnemyAnimations* animations = enemy.Animations.Get();
        const bool onLadder = climb.Ladder.IsAlive(*_world);

        if (!_world->Has<Components::StartClimbingTag>(entity) || climb.StartTime < 1.0f) {
            if (animations) animations->OnClimb(true, onLadder);
            if (agent) agent->enabled = false;
            climb.StartTime = now;
            _world->Get<Components::StartClimbingTag>(entity);
        }

        float duration = 0.0f;
        if (enemy.Config) {
            duration = onLadder ? enemy.Config->LadderClimbTime
                                : enemy.Config->WallClimbTime *
                                      Data::PlayerUpgradesExtension::GetUpgrade(
                                          _config->WallClimbTimeMultiplier, _upgrades->WallLevel);
        }
        const float elapsed = now - climb.StartTime;
        // With a duration of 2 s and 0.5 s elapsed the enemy is a quarter of the way up. Without a
        // Config the duration is 0, which would divide by zero, so the enemy is put at the end at
        // once.
        const float fraction = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        const glm::vec3 begin = climb.Begin(*_world);
        const glm::vec3 end = climb.End(*_world);
        if (Engine::Transform* transform = _climbers.Get<ViewHub::SceneView>(entity).Transform.Get())
            transform->SetPositionAndRotation(begin + (end - begin) * fraction,
                                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

        if (elapsed > duration) {
            if (animations) animations->OnClimb(false, onLadder);
            if (agent) agent->enabled = true;
            // With no player the climb still ends, just without a new target; with several, the
            // last one visited wins.
            for (int player : _players) {
                auto& target = _world->Get<Components::TargetedEntity>(entity);
                target.TargetEntity = _world->PackEntity(player);
                target.Target = _players.Get<ViewHub::SceneView>(player).Transform;
            }
            _world->Get<Components::OnWallTag>(entity);
            _world->Del<Components::StartClimbingTag>(entity);
            // The `climb` reference must not be used after this.
            _world->Del<Climbing>(entity);
        }
    }
}

} // namespace Modules::RP::Enemy::Systems
