/*
 * Switches a character's limb bodies and colliders together, and puts the component itself in
 * RagdollRef so that systems can call it from the entity.
 */
#include "view/toolbox/RagdollComponent.h"

#include "view/toolbox/Components.h"

namespace Modules::Toolbox {

void RagdollComponent::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    ecsWorld.Get<RagdollRef>(ecsEntity).Ref = this;
}

void RagdollComponent::ToggleRagdoll(bool isEnabled) {
    for (const auto& handle : RagdollRigidbodies) {
        if (Engine::Rigidbody* body = handle.Get()) {
            body->IsKinematic = !isEnabled;
            body->UseGravity = isEnabled;
        }
    }
    for (const auto& handle : RagdollColliders) {
        if (Engine::Collider* collider = handle.Get()) collider->enabled = isEnabled;
    }
}

void RagdollComponent::AddForce(glm::vec3 force) {
    for (const auto& handle : RagdollRigidbodies) {
        // Each body gets the full vector, not a share: ten bodies and (0, 0, 2) add up to 20 along
        // z.
        if (Engine::Rigidbody* body = handle.Get()) body->AddForce(force, Engine::ForceMode::Impulse);
    }
}

} // namespace Modules::Toolbox
