#pragma once
// View component that hands its navigation agent to the entity (NavMeshAgentRef), so movement systems
// can steer, stop and switch off the agent of an enemy.
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/Ref.h"
#include "view/ViewComponent.h"

namespace Modules::Toolbox {

class NavMeshAgentComponent : public Modules::ViewHub::ViewComponent {
public:
    Engine::Ref<Engine::NavMeshAgent> _agent; // authored

    // Sets the entity's NavMeshAgentRef to `_agent`.
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
};

} // namespace Modules::Toolbox
