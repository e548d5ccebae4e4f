#pragma once
// View component that hands a rigid body to the entity as RigidbodyComponent.
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Ref.h"
#include "view/ViewComponent.h"

namespace Modules::UPhysics {

class RigidbodyRef : public Modules::ViewHub::ViewComponent {
public:
    Engine::Ref<Engine::Rigidbody> _rb; // authored

    // Sets the entity's RigidbodyComponent to `_rb`.
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
};

} // namespace Modules::UPhysics
