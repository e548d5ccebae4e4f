#pragma once
// The entity template of the arrow (GameConfig::BulletTemplateRef). Its view components are the
// trigger's BulletOnTrigger and the effects' BulletAnimations; spawning adds an all-zero Bullet,
// which the spawner fills in.
#include "view/ViewElement.h"

namespace Modules::RP::Shooting::EntityTemplate {

class BulletTemplate : public ViewHub::ViewElement {
protected:
    // Base spawn, then an all-zero Bullet.
    void OnSpawn(int entity, Ecs::World& world) override;
};

} // namespace Modules::RP::Shooting::EntityTemplate
