/*
 * Forwards an agent's requests to the current backend while it is enabled, and holds the
 * NavAgentState that the backend writes back. Enabling and disabling go through Navigation, which
 * tells the backend.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/nav/Navigation.h"
#include "platform/services/Log.h"

namespace Engine {

// Friendship is not inherited, so derived backends reach the private _state only through this
// function of the befriended base class.
NavAgentState& INavBackend::StateOf(NavMeshAgent& agent) {
    return agent._state;
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
    if (!IsActiveAndEnabled() || !_state.OnNavMesh) {
        Log::Warning("NavMeshAgent on '" + GetSceneObject().GetName() +
                     "': SetDestination needs an enabled agent standing on a navigation surface; ignored");
        return false;
    }
    return Navigation::GetBackend().SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (IsActiveAndEnabled()) {
        Navigation::GetBackend().ResetPath(*this);
    } else {
        _state.HasPath = false;
    }
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    if (!IsActiveAndEnabled()) return false;
    return Navigation::GetBackend().Warp(*this, position);
}

void NavMeshAgent::OnEnable() {
    Navigation::Detail::AgentEnabled(*this);
}

void NavMeshAgent::OnDisable() {
    Navigation::Detail::AgentDisabled(*this);
    // Whatever the backend did, a free agent has no path and does not move.
    _state.OnNavMesh = false;
    // Destination is left out, so the last goal can still be read.
    _state.HasPath = false;
    _state.Velocity = glm::vec3(0.0f);
    _state.RemainingDistance = 0.0f;
}

} // namespace Engine
