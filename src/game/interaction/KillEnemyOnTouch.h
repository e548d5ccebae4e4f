#pragma once
// The kill box of a barrel: every enemy whose collider (tagged "Enemy") enters it gets a hit of 999
// damage, so it dies with its usual coins and death; the barrel rolls on through them.
// It is a view component of the barrel's template so that it knows the world of the barrel entity.
// Limitations: the world given at spawn must outlive the object.
#include "view/ViewComponent.h"

namespace Modules::RP::InteractionObject {

class KillEnemyOnTouch : public ViewHub::ViewComponent {
public:
    static constexpr float KillDamage = 999.0f;

    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP::InteractionObject
