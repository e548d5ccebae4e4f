/*
 * Resolves an object to an entity by searching upwards for an EntityRef; ref is read only after a
 * successful search.
 */
#include "physicsbridge/OtherEntity.h"

#include "utils/SceneObjectExtensions.h"
#include "view/EntityRef.h"

namespace Modules::UPhysics {

Ecs::PackedEntity EntityOf(const Engine::SceneObject* object) {
    Modules::ViewHub::EntityRef* ref = nullptr;
    return Modules::Utils::TryGetComponentInParent(object, ref) ? ref->Entity : Ecs::PackedEntity{};
}

} // namespace Modules::UPhysics
