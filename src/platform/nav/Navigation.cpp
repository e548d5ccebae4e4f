/*
 * Keeps the process-wide lists of enabled agents, enabled obstacles and surfaces handed over for
 * baking, and passes their comings and goings to the current backend. The lists let SetBackend
 * replay everything to a new backend. The Detail functions ignore removals of unlisted components
 * and repeated additions of agents and obstacles.
 */
#include "platform/nav/Navigation.h"

#include <algorithm>
#include <vector>

#include "platform/nav/FreeNavBackend.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"

namespace Engine::Navigation {
namespace {

struct Registry {
    INavBackend* Backend = nullptr; // nullptr: the built-in free backend
    std::vector<NavMeshSurface*> Surfaces;
    std::vector<NavMeshObstacle*> Obstacles;
    std::vector<NavMeshAgent*> Agents;
};

// Deliberately never destroyed: components in static storage may outlive other statics.
Registry& Get() {
    static Registry* registry = new Registry();
    return *registry;
}

FreeNavBackend& BuiltIn() {
    static FreeNavBackend* backend = new FreeNavBackend();
    return *backend;
}

template <class T> bool Contains(const std::vector<T*>& list, const T* value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <class T> void Erase(std::vector<T*>& list, const T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

INavBackend& GetBackend() {
    return Get().Backend ? *Get().Backend : BuiltIn();
}

void SetBackend(INavBackend* backend) {
    Registry& registry = Get();
    INavBackend& old = GetBackend();
    INavBackend& next = backend ? *backend : BuiltIn();
    // Setting the current backend again, or nullptr while the built-in one is current, changes
    // nothing, so agents keep their paths.
    if (&old == &next) return;
    // The old backend is still called here, so it must be alive during the switch. The registry's
    // lists stay untouched for the replay below.
    for (NavMeshAgent* agent : registry.Agents) old.RemoveAgent(*agent);
    for (NavMeshObstacle* obstacle : registry.Obstacles) old.RemoveObstacle(*obstacle);
    for (NavMeshSurface* surface : registry.Surfaces) old.RemoveSurface(*surface);
    registry.Backend = backend;
    // Surfaces come first because RecastNavBackend looks for a mesh under an agent as soon as it
    // is added. Its AddObstacle only marks the meshes as outdated, and the first AddAgent then
    // bakes them again.
    for (NavMeshSurface* surface : registry.Surfaces) next.BuildSurface(*surface);
    for (NavMeshObstacle* obstacle : registry.Obstacles) next.AddObstacle(*obstacle);
    for (NavMeshAgent* agent : registry.Agents) next.AddAgent(*agent);
}

void Update(float dt) {
    GetBackend().Update(dt);
}

int GetAgentCount() {
    return static_cast<int>(Get().Agents.size());
}
int GetObstacleCount() {
    return static_cast<int>(Get().Obstacles.size());
}
int GetSurfaceCount() {
    return static_cast<int>(Get().Surfaces.size());
}

namespace Detail {

void AgentEnabled(NavMeshAgent& agent) {
    // Keeps the lists free of duplicates, which SetBackend would otherwise hand to the next
    // backend twice.
    if (Contains(Get().Agents, &agent)) return;
    Get().Agents.push_back(&agent);
    GetBackend().AddAgent(agent);
}

void AgentDisabled(NavMeshAgent& agent) {
    if (!Contains(Get().Agents, &agent)) return;
    GetBackend().RemoveAgent(agent);
    Erase(Get().Agents, &agent);
}

void ObstacleEnabled(NavMeshObstacle& obstacle) {
    if (Contains(Get().Obstacles, &obstacle)) return;
    Get().Obstacles.push_back(&obstacle);
    GetBackend().AddObstacle(obstacle);
}

void ObstacleDisabled(NavMeshObstacle& obstacle) {
    if (!Contains(Get().Obstacles, &obstacle)) return;
    GetBackend().RemoveObstacle(obstacle);
    Erase(Get().Obstacles, &obstacle);
}

bool SurfaceBuilt(NavMeshSurface& surface) {
    // Only the listing is guarded: building a listed surface again bakes it anew, and one that
    // fails to bake stays listed until SurfaceRemoved.
    if (!Contains(Get().Surfaces, &surface)) Get().Surfaces.push_back(&surface);
    return GetBackend().BuildSurface(surface);
}

void SurfaceRemoved(NavMeshSurface& surface) {
    if (!Contains(Get().Surfaces, &surface)) return;
    GetBackend().RemoveSurface(surface);
    Erase(Get().Surfaces, &surface);
}

} // namespace Detail
} // namespace Engine::Navigation
