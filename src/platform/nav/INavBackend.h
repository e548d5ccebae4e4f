#pragma once
// The navigation backend: what surfaces, agents and obstacles ask of the pathfinding underneath.
// Components call it through Navigation (Navigation.h) while they are enabled: every enabled agent and
// obstacle, and every surface that holds built data, is added exactly once and removed before it goes
// away, so a backend may keep references to them in between. Update moves the agents once per frame.
// Backends: FreeNavBackend (no surface: agents walk straight to their destination); a Recast/Detour
// backend bakes surfaces from colliders and steers agents along the mesh.
// Limitations: main thread only; a backend writes agent state only through StateOf.
#include <glm/glm.hpp>

#include "platform/nav/NavAgentState.h"

namespace Engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

class INavBackend {
public:
    virtual ~INavBackend() = default;

    // Bakes (or bakes again, replacing) the surface's data (walkable geometry, see NavMeshSurface); false
    // when nothing was built. The surface counts as added either way, until RemoveSurface.
    virtual bool BuildSurface(NavMeshSurface& surface) = 0;
    // Forgets the surface's data.
    virtual void RemoveSurface(NavMeshSurface& surface) = 0;

    // Takes an enabled agent: places it where it stands, without a path.
    virtual void AddAgent(NavMeshAgent& agent) = 0;
    // Lets the agent go (it is being disabled or destroyed); its state is reset.
    virtual void RemoveAgent(NavMeshAgent& agent) = 0;
    // Sets a new destination; false when the agent cannot path there.
    virtual bool SetDestination(NavMeshAgent& agent, glm::vec3 target) = 0;
    // Drops the agent's path; it stops.
    virtual void ResetPath(NavMeshAgent& agent) = 0;
    // Moves the agent (and its object) to `position` at once, dropping its path; false when it cannot
    // stand there.
    virtual bool Warp(NavMeshAgent& agent, glm::vec3 position) = 0;

    // Takes an enabled obstacle / lets it go.
    virtual void AddObstacle(NavMeshObstacle& obstacle) = 0;
    virtual void RemoveObstacle(NavMeshObstacle& obstacle) = 0;

    // Moves every agent by `dt` seconds and refreshes their state.
    virtual void Update(float dt) = 0;

protected:
    // The state a backend reports for an agent.
    static NavAgentState& StateOf(NavMeshAgent& agent);
};

} // namespace Engine
