/*
 * Walks agents by writing their transforms directly, with no mesh behind it. SetDestination and
 * ResetPath only edit an agent's NavAgentState; Update later reads that state with the agent's
 * public settings and does the moving. Only agents in _agents, put there by AddAgent, are moved.
 */
#include "platform/nav/FreeNavBackend.h"

#include <algorithm>

#include "platform/nav/NavMeshAgent.h"

namespace Engine {

bool FreeNavBackend::BuildSurface(NavMeshSurface&) {
    return true;
}

void FreeNavBackend::RemoveSurface(NavMeshSurface&) {}

void FreeNavBackend::AddAgent(NavMeshAgent& agent) {
    // A second entry would make Update step the agent twice per frame. The state below is reset
    // even for an agent already listed.
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
    NavAgentState& state = StateOf(agent);
    state = {};
    state.OnNavMesh = true;
    state.Destination = agent.GetTransform().GetPosition();
}

void FreeNavBackend::RemoveAgent(NavMeshAgent& agent) {
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
    NavAgentState& state = StateOf(agent);
    // The destination survives the reset, so GetDestination still answers with the last goal.
    const glm::vec3 destination = state.Destination;
    state = {};
    state.Destination = destination;
}

bool FreeNavBackend::SetDestination(NavMeshAgent& agent, glm::vec3 target) {
    NavAgentState& state = StateOf(agent);
    state.Destination = target;
    state.HasPath = true;
    state.RemainingDistance = glm::length(target - agent.GetTransform().GetPosition());
    return true;
}

void FreeNavBackend::ResetPath(NavMeshAgent& agent) {
    NavAgentState& state = StateOf(agent);
    state.HasPath = false;
    state.Velocity = glm::vec3(0.0f);
    state.RemainingDistance = 0.0f;
}

bool FreeNavBackend::Warp(NavMeshAgent& agent, glm::vec3 position) {
    agent.GetTransform().SetPosition(position);
    ResetPath(agent);
    // ResetPath leaves Destination alone, so it is brought to the new position here.
    StateOf(agent).Destination = position;
    return true;
}

void FreeNavBackend::AddObstacle(NavMeshObstacle&) {}

void FreeNavBackend::RemoveObstacle(NavMeshObstacle&) {}

void FreeNavBackend::Update(float dt) {
    // Written as a negation so NaN is turned away too; a zero dt would divide by zero in the
    // velocity.
    if (!(dt > 0.0f)) return;
    for (NavMeshAgent* agent : _agents) {
        NavAgentState& state = StateOf(*agent);
        Transform& transform = agent->GetTransform();
        const glm::vec3 position = transform.GetPosition();
        const glm::vec3 toGoal = state.Destination - position;
        const float distance = glm::length(toGoal);
        const float stopAt = std::max(agent->StoppingDistance, 0.0f);
        state.Velocity = glm::vec3(0.0f);
        state.RemainingDistance = state.HasPath ? distance : 0.0f;
        // As stopAt is at least 0, this also catches a distance of 0 before the division below.
        if (!state.HasPath || agent->IsStopped || distance <= stopAt) continue;

        const glm::vec3 direction = toGoal / distance;
        // With Speed 3.5, dt 0.1 and stopAt 1, a distance of 5 gives a step of 0.35; a distance of
        // 1.2 gives only the remaining 0.2.
        const float step = std::min(std::max(agent->Speed, 0.0f) * dt, distance - stopAt);
        if (!(step > 0.0f)) continue;
        // Land exactly on the stopping point rather than a rounding error away from it.
        const bool arrives = step >= distance - stopAt;
        const glm::vec3 next = arrives ? state.Destination - direction * stopAt : position + direction * step;
        transform.SetPosition(next);
        state.Velocity = direction * (step / dt);
        state.RemainingDistance = arrives ? stopAt : distance - step;
        const glm::vec3 flat(direction.x, 0.0f, direction.z);
        // A nearly vertical walk has no usable heading, so the agent keeps its facing.
        if (agent->UpdateRotation && glm::length(flat) > 1e-6f) transform.SetForward(flat);
    }
}

} // namespace Engine
