/*
 * Copies the authored agent handle into the entity's NavMeshAgentRef; it makes no null check.
 */
#include "view/toolbox/NavMeshAgentComponent.h"

#include "view/toolbox/Components.h"

namespace Modules::Toolbox {

void NavMeshAgentComponent::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    ecsWorld.Get<NavMeshAgentRef>(ecsEntity).Ref = _agent;
}

} // namespace Modules::Toolbox
