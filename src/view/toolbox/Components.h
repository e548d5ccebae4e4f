#pragma once
// Entity components added by the general view components: handles to the scene parts systems drive
// directly (the navigation agent, the ragdoll, the renderer). Handles read as null once their target
// is destroyed; test them before use.
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Renderable.h"
#include "platform/scene/Ref.h"

namespace Modules::Toolbox {

class RagdollComponent;

struct NavMeshAgentRef {
    Engine::Ref<Engine::NavMeshAgent> Ref;
};

struct RagdollRef {
    Engine::Ref<RagdollComponent> Ref;
};

struct RendererRef {
    Engine::Ref<Engine::Renderable> Ref;
};

} // namespace Modules::Toolbox
