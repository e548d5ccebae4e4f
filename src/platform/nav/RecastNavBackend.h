#pragma once
// The navigation backend that bakes surfaces into navigation meshes and walks agents along them.
// Baking: the enabled, non-trigger box colliders under the surface's object (itself included) whose
// layer is in the surface's LayerMask become walkable geometry (every face of each box; the inside of a
// box is solid). Every enabled obstacle cuts its world box (plus the agent radius) out of the mesh; the
// mesh is baked again at the next update after obstacles come or go. Cells are 0.2 m wide, 0.1 m high;
// the agent's radius, height, slope and climb come from the surface; a surface with a volume bakes only
// inside it.
// Agents: an enabled agent is placed on the nearest mesh within 2 m sideways and 4 m up or down of its
// object (the object is moved onto the mesh); with none it reports IsOnNavMesh false and stays put.
// Each update it walks its path at Speed, stops StoppingDistance short, and is moved along the mesh
// from the polygon it stood on (no search for the mesh while nothing else moved it). The path is planned again only when the destination was set, the meshes were baked
// or the agent was moved by anything but its own walk; otherwise it goes on along the corners left. A destination off the mesh but within 5 m
// sideways and 4 m up or down becomes the closest point on the mesh; a destination in a part of the
// mesh the agent cannot reach becomes the closest reachable point (GetDestination reports the point the
// path leads to). A destination further away is refused: SetDestination returns false with a warning
// and the old path stays.
// Limitations: sphere and capsule colliders are not walkable geometry; obstacles always carve (there is
// no local avoidance), whatever their Carve flag; no acceleration or turning speed; agents do not avoid
// each other; a moved obstacle counts only at the next bake; a bake again after obstacles change that
// fails (logged) leaves that surface without a mesh until its next BuildNavMesh. Main thread only.
#include <filesystem>
#include <memory>

#include <glm/glm.hpp>

#include "platform/nav/INavBackend.h"

namespace Engine {

class RecastNavBackend final : public INavBackend {
public:
    RecastNavBackend();
    ~RecastNavBackend() override;
    RecastNavBackend(const RecastNavBackend&) = delete;
    RecastNavBackend& operator=(const RecastNavBackend&) = delete;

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

    // The closest point on any baked mesh within `halfExtents` of `point`; false when there is none.
    bool FindClosestPoint(glm::vec3 point, glm::vec3 halfExtents, glm::vec3& closest);
    // The number of polygons baked for the surface (0 when it holds no mesh; diagnostics, tests).
    int GetPolygonCount(const NavMeshSurface& surface) const;
    // Paths planned by updates so far (diagnostics, tests).
    int GetPlanCount() const;
    // Searches for the mesh around a point so far (diagnostics, tests): an agent left where it stood
    // keeps its polygon and walks on from it without one.
    int GetSearchCount() const;

    // Keeps bakes in `folder` too (created when needed), so that a later process loads them instead of
    // baking again; a stored bake is taken only for exactly the same key. Empty: memory only.
    void SetBakeFolder(std::filesystem::path folder);
    // Bakes this backend loaded from its folder (diagnostics, tests).
    int GetStoredBakeLoads() const;

    // Bakes are kept, process-wide, by everything that went into them, and baking the same again takes
    // the kept result. Clearing makes the next bakes fresh (benchmarks of a first run).
    static void ClearBakeCache();
    // Wall-clock seconds spent in fresh bakes, process-wide, so far (diagnostics, benchmarks).
    static double GetFreshBakeSeconds();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
