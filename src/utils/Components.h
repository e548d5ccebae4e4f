#pragma once
// The countdown components of the shared utilities; TimedDestructorSystem and WaitTimerSystem count
// them down with the frame's delta time at the very end of the game group.
namespace Modules::Utils {

// The entity is destroyed (with its scene object) once DestroyTime has run out.
struct DestroyTag {
    float DestroyTime = 0.0f; // seconds left
};

// Removed from its entity once RemainingTime has run out; other systems wait while it is present.
struct WaitTimer {
    float RemainingTime = 0.0f; // seconds left
};

} // namespace Modules::Utils
