/*
 * Sets up a freshly spawned arrow: base element first, then a flight record overwritten with
 * defaults, whatever it held.
 */
#include "game/shooting/BulletTemplate.h"

#include "game/shooting/Components.h"

namespace Modules::RP::Shooting::EntityTemplate {

void BulletTemplate::OnSpawn(int entity, Ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    world.Get<Components::Bullet>(entity) = Components::Bullet{};
}

} // namespace Modules::RP::Shooting::EntityTemplate
