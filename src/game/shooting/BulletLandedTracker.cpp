/*
 * Retires arrows that are still out long after landing, judged by the launch time and duration the
 * spawner recorded.
 */
#include "game/shooting/BulletLandedTracker.h"

#include "game/common/Components.h"
#include "game/shooting/BulletOnTrigger.h"

namespace Modules::RP::Shooting::Systems {

void BulletLandedTracker::Run(Ecs::Systems&) {
    for (int entity : _bullets) {
        const auto& bullet = _bullets.Get<Components::Bullet>(entity);
        // An arrow launched at 10 s with a 0.4 s flight lands at 10.4 and ends once the clock
        // passes 10.8.
        if (!(_time->Time - bullet.SpawnTime > 2.0f * bullet.FloatTime)) continue;
        if (ViewComponents::BulletOnTrigger* trigger =
                _bullets.Get<Components::BulletHitTrigger>(entity).HitTrigger.Get())
            trigger->SetActive(false);
        _world->Get<RP::Components::DestroySignal>(entity);
    }
}

} // namespace Modules::RP::Shooting::Systems
