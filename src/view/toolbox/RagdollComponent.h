#pragma once
// View component of a ragdoll: the rigid bodies and colliders of a character's limbs. While the
// character is alive the ragdoll is off (kinematic bodies without gravity, colliders disabled); on
// death ToggleRagdoll(true) lets the limbs fall and AddForce throws them. The entity gets RagdollRef.
// Limitations: entries whose component was destroyed are skipped.
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Ref.h"
#include "view/ViewComponent.h"

namespace Modules::Toolbox {

class RagdollComponent : public Modules::ViewHub::ViewComponent {
public:
    std::vector<Engine::Ref<Engine::Rigidbody>> RagdollRigidbodies; // authored
    std::vector<Engine::Ref<Engine::Collider>> RagdollColliders;    // authored

    // Sets the entity's RagdollRef to this component.
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
    // On: every body dynamic with gravity and every collider enabled; off: the reverse.
    void ToggleRagdoll(bool isEnabled);
    // Applies `force` as an instantaneous impulse to every body (acts at the next physics step).
    void AddForce(glm::vec3 force);
};

} // namespace Modules::Toolbox
