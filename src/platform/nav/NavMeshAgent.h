#pragma once
// A navigation agent: walks its object to a destination at Speed, through the current navigation
// backend (Navigation.h). While enabled (and its object active) the agent keeps its object on the
// surface and moves it; a disabled agent leaves the object free (climbing, falling, ragdolls) and has
// no path.
// With the free backend an agent walks in a straight line at Speed, stops StoppingDistance short of the
// destination and, with UpdateRotation, turns at once to face where it walks (horizontally).
// Limitations: main thread only; the state is as of the backend's last update (plus calls since).
#include <glm/glm.hpp>

#include "platform/nav/NavAgentState.h"
#include "platform/scene/Component.h"

namespace Engine {

class INavBackend;

class NavMeshAgent : public Component {
public:
    // Top speed, meters per second.
    float Speed = 3.5f;
    // Turning speed, degrees per second (backends that steer).
    float AngularSpeed = 120.0f;
    // Meters per second squared (backends that steer).
    float Acceleration = 8.0f;
    // The agent stops this far from its destination.
    float StoppingDistance = 0.0f;
    // Size of the agent for avoidance and baking.
    float Radius = 0.5f;
    float Height = 2.0f;
    // Turns the object to face its motion.
    bool UpdateRotation = true;
    // Holds the agent where it is without dropping its path.
    bool IsStopped = false;

    // Sets where to walk. On a disabled agent, or one off the surface, it logs a warning and returns false.
    bool SetDestination(glm::vec3 target);
    // The destination of the current path.
    glm::vec3 GetDestination() const { return _state.Destination; }
    // Drops the path; the agent stops.
    void ResetPath();
    // Moves the agent and its object to `position` at once, dropping the path; false on a disabled agent.
    bool Warp(glm::vec3 position);

    // True while the agent stands on a surface.
    bool IsOnNavMesh() const { return _state.OnNavMesh; }
    // True while it has a destination.
    bool HasPath() const { return _state.HasPath; }
    // World velocity of the last update.
    glm::vec3 GetVelocity() const { return _state.Velocity; }
    // Distance left to the destination along the path.
    float GetRemainingDistance() const { return _state.RemainingDistance; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class INavBackend;
    NavAgentState _state;
};

} // namespace Engine
