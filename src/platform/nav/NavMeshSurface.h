#pragma once
// A navigation surface: the walkable area of a level, baked from the colliders below its object on
// BuildNavMesh. Baking backends read the agent settings here; the free backend needs no surface, so
// agents walk without one.
// The baked data is withdrawn from the backend while the surface is disabled and given back (rebuilt)
// when it is enabled again; RemoveData or destruction forgets it.
// Limitations: main thread only; a build is immediate (no background baking).
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/scene/Bounds.h"
#include "platform/scene/Component.h"

namespace Engine {

class NavMeshSurface : public Component {
public:
    // Colliders on these layers are walkable geometry.
    uint32_t LayerMask = 0xFFFFFFFFu;
    // The agent the surface is baked for: its radius and height, the slope it can walk up (degrees) and
    // the step it can climb (meters).
    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    float AgentMaxSlope = 45.0f;
    float AgentMaxClimb = 0.4f;
    // The volume baked: a box of Size around Center in the object's local space (its world bounds are
    // used). A Size with any side of 0 or less bakes all the geometry. A smaller volume bakes faster.
    glm::vec3 Center{0.0f};
    glm::vec3 Size{0.0f};

    // True when a volume is set; then `bounds` receives its box in world space.
    bool GetVolume(Bounds& bounds) const;

    // Bakes the surface through the current backend; on a disabled surface it logs a warning and
    // returns false.
    bool BuildNavMesh();
    // Forgets the baked data.
    void RemoveData();
    // True while the surface holds baked data.
    bool HasData() const { return _hasData; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _hasData = false;   // the last build succeeded
    bool _added = false;     // the backend holds the surface
    bool _withdrawn = false; // disabled while holding data: given back on enable
};

} // namespace Engine
