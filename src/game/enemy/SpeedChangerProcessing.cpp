/*
 * Counts each slowed enemy's remaining time down by the frame time, then restores its look and
 * removes the slow-down.
 */
#include "game/enemy/SpeedChangerProcessing.h"

#include "game/enemy/EnemyAnimations.h"

namespace Modules::RP::Enemy::Systems {

void SpeedChangerProcessing::Run(Ecs::Systems&) {
    for (int entity : _changed) {
        auto& changer = _changed.Get<Components::SpeedChanger>(entity);
        changer.RemainingTime -= _time->DeltaTime;
        if (changer.RemainingTime > 0.0f) continue;
        // The animations may be gone; SpeedChanger is removed all the same, so the countdown still
        // ends.
        if (SceneComponents::EnemyAnimations* animations =
                _changed.Get<Components::Enemy>(entity).Animations.Get()) {
            animations->ChangeAnimationSpeed(1.0f);
            animations->OnUnfrost();
        }
        _world->Del<Components::SpeedChanger>(entity);
    }
}

} // namespace Modules::RP::Enemy::Systems
