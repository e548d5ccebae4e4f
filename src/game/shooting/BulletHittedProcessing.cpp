/*
 * Links the trigger's HittedSignal to the pooling done by BulletDestroyer.
 */
#include "game/shooting/BulletHittedProcessing.h"

#include "game/common/Components.h"
#include "game/shooting/BulletAnimations.h"

namespace Modules::RP::Shooting::Systems {

void BulletHittedProcessing::Run(Ecs::Systems&) {
    for (int entity : _hits) {
        if (ViewComponents::BulletAnimations* effects =
                _hits.Get<Components::BulletAnimations>(entity).Animations.Get())
            effects->OnHitted();
        // Added even when the effects object is gone, so the arrow still ends its flight.
        _world->Get<RP::Components::DestroySignal>(entity);
    }
}

} // namespace Modules::RP::Shooting::Systems
