/*
 * Pairs each authored name with the member it fills, so content can create the view types and set
 * their references by name. The order matters only towards later registrations that build on
 * ViewElement.
 */
#include "view/Registration.h"

#include "view/ViewElement.h"
#include "view/ViewHubProvider.h"
#include "view/toolbox/NavMeshAgentComponent.h"
#include "view/toolbox/RagdollComponent.h"
#include "view/toolbox/RendererComponent.h"

namespace Modules::ViewHub {

void RegisterViewTypes(Engine::ComponentRegistry& registry) {
    using namespace Modules::Toolbox;
    // The list is typed by the base ViewComponent, so the toolbox components registered below can
    // all be entries in it.
    registry.Component<ViewElement>("ViewElement")
        .ComponentList<ViewComponent>("_components", &ViewElement::_components);
    registry.Asset<ViewHubProvider>("ViewHubProvider");

    registry.Component<NavMeshAgentComponent>("NavMeshAgentComponent")
        .ComponentRef<Engine::NavMeshAgent>("_agent", &NavMeshAgentComponent::_agent);
    registry.Component<RagdollComponent>("RagdollComponent")
        .ComponentList<Engine::Rigidbody>("RagdollRigidbodies", &RagdollComponent::RagdollRigidbodies)
        .ComponentList<Engine::Collider>("RagdollColliders", &RagdollComponent::RagdollColliders);
    registry.Component<RendererComponent>("RendererComponent")
        .ComponentRef<Engine::Renderable>("_renderer", &RendererComponent::_renderer);
}

} // namespace Modules::ViewHub
