#include "physicsbridge/Registration.h"

#include "physicsbridge/CollisionListener.h"
#include "physicsbridge/RigidbodyRef.h"
#include "physicsbridge/TriggerListener.h"
#include "physicsbridge/UPhysicsProvider.h"

namespace Modules::UPhysics {

void RegisterUPhysicsTypes(Engine::ComponentRegistry& registry) {
    // The listeners have no authored fields: their entity comes from the spawn.
    registry.Component<TriggerListener>("TriggerListener");
    registry.Component<CollisionListener>("CollisionListener");
    registry.Component<RigidbodyRef>("RigidbodyRef")
        .ComponentRef<Engine::Rigidbody>("_rb", &RigidbodyRef::_rb);
    registry.Asset<UPhysicsProvider>("UPhysicsProvider");
}

} // namespace Modules::UPhysics
