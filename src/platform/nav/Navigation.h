#pragma once
// The process-wide navigation: the backend every surface, agent and obstacle works through, and the
// lists of those currently switched on. Until a backend is set, a built-in FreeNavBackend is current.
// Switching backends moves everything over: the old backend loses every agent, obstacle and surface,
// the new one gets the surfaces (rebuilt), then the obstacles, then the agents, each in the order they
// were switched on. Agents start over without a path.
// Limitations: not owning (the caller keeps a set backend alive while it is current); main thread only.
#include "platform/nav/INavBackend.h"

namespace Engine {
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
} // namespace Engine

namespace Engine::Navigation {

// The current backend.
INavBackend& GetBackend();
// Makes `backend` current; nullptr goes back to the built-in free backend.
void SetBackend(INavBackend* backend);
// Moves every agent by `dt` seconds (NavDriver calls this once per frame).
void Update(float dt);

// Enabled agents, enabled obstacles and surfaces holding data (diagnostics, tests).
int GetAgentCount();
int GetObstacleCount();
int GetSurfaceCount();

// Called by the components as they are switched on and off.
namespace Detail {
void AgentEnabled(NavMeshAgent& agent);
void AgentDisabled(NavMeshAgent& agent);
void ObstacleEnabled(NavMeshObstacle& obstacle);
void ObstacleDisabled(NavMeshObstacle& obstacle);
bool SurfaceBuilt(NavMeshSurface& surface);
void SurfaceRemoved(NavMeshSurface& surface);
} // namespace Detail

} // namespace Engine::Navigation
