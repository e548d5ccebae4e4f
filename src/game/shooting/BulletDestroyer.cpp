/*
 * Resets finished arrows in place, leaving entity and scene object ready for BulletSpawner to
 * launch again.
 */
#include "game/shooting/BulletDestroyer.h"

#include "game/shooting/BulletAnimations.h"
#include "game/upgrades/Components.h"

namespace Modules::RP::Shooting::Systems {

void BulletDestroyer::Run(Ecs::Systems&) {
    for (int entity : _bullets) {
        if (ViewComponents::BulletAnimations* effects =
                _bullets.Get<Components::BulletAnimations>(entity).Animations.Get())
            effects->OnLand();
        if (Engine::SceneObject* object = _bullets.Get<ViewHub::SceneView>(entity).SceneObject.Get())
            object->SetActive(false);
        // With this tag the arrow enters the spawner's pool filter and drops out of the flight and
        // timeout filters.
        _world->Get<Components::InPoolTag>(entity);
        _world->Del<PlayerUpgrade::Components::BulletRicocheted>(entity);
        // The spawner writes CustomDamage for multishots only, so a leftover value would carry
        // over to an ordinary shot.
        _world->Del<Components::CustomDamage>(entity);
    }
}

} // namespace Modules::RP::Shooting::Systems
