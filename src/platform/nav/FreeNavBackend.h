#pragma once
// The navigation backend without a surface: every enabled agent counts as on the mesh and walks in a
// straight line (in 3D) towards its destination at its Speed, stopping StoppingDistance short of it,
// with no acceleration, avoidance or obstacles. It is the default backend, and the one for tests and
// levels that need no pathfinding.
// Arrival: the agent stands still (velocity zero) and keeps its path; RemainingDistance is what is left.
// Limitations: surfaces build nothing (BuildSurface succeeds without data); obstacles are ignored.
#include <vector>

#include "platform/nav/INavBackend.h"

namespace Engine {

class FreeNavBackend final : public INavBackend {
public:
    bool BuildSurface(NavMeshSurface& surface) override;
    void RemoveSurface(NavMeshSurface& surface) override;
    void AddAgent(NavMeshAgent& agent) override;
    void RemoveAgent(NavMeshAgent& agent) override;
    bool SetDestination(NavMeshAgent& agent, glm::vec3 target) override;
    void ResetPath(NavMeshAgent& agent) override;
    bool Warp(NavMeshAgent& agent, glm::vec3 position) override;
    void AddObstacle(NavMeshObstacle& obstacle) override;
    void RemoveObstacle(NavMeshObstacle& obstacle) override;
    void Update(float dt) override;

private:
    std::vector<NavMeshAgent*> _agents; // in the order they were added
};

} // namespace Engine
