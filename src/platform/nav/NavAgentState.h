#pragma once
// What a navigation backend reports about one agent: whether it stands on the surface, its path, and
// how it moves. The agent component shows it to the game; only backends write it.
// Limitations: a plain record; it is as fresh as the backend's last update.
#include <glm/glm.hpp>

namespace Engine {

struct NavAgentState {
    bool OnNavMesh = false;         // placed on a surface (or, with the free backend, simply enabled)
    bool HasPath = false;           // a destination is set and not reset
    glm::vec3 Destination{0.0f};    // where the path leads
    glm::vec3 Velocity{0.0f};       // world velocity of the last update
    float RemainingDistance = 0.0f; // along the path from the agent to the destination
};

} // namespace Engine
