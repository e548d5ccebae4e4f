/*
 * Bakes and withdraws a surface through Navigation, with _added and _withdrawn tracking where it
 * stands. BuildNavMesh sets _added, OnDisable trades it for _withdrawn, and OnEnable rebuilds only
 * then, so a surface never built stays unbuilt.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/nav/Navigation.h"
#include "platform/services/Log.h"

namespace Engine {

bool NavMeshSurface::BuildNavMesh() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("NavMeshSurface on '" + GetSceneObject().GetName() +
                     "': BuildNavMesh needs an enabled surface on an active object; nothing built");
        return false;
    }
    // Set whatever the build returns, since SurfaceBuilt lists the surface even when baking fails
    // and RemoveData must take it out again.
    _added = true;
    _hasData = Navigation::Detail::SurfaceBuilt(*this);
    return _hasData;
}

bool NavMeshSurface::GetVolume(Bounds& bounds) const {
    if (!(Size.x > 0.0f && Size.y > 0.0f && Size.z > 0.0f)) return false;
    const Transform& transform = GetTransform();
    glm::vec3 lo(0.0f), hi(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of corner choose the x, y and z side: corner 5 gives (0.5, -0.5, 0.5).
        const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        const glm::vec3 p = transform.TransformPoint(Center + sign * Size);
        lo = corner == 0 ? p : glm::min(lo, p);
        hi = corner == 0 ? p : glm::max(hi, p);
    }
    bounds = Bounds::FromMinMax(lo, hi);
    return true;
}

void NavMeshSurface::RemoveData() {
    if (_added) Navigation::Detail::SurfaceRemoved(*this);
    _added = false;
    // Without this, enabling the surface later would bake it again.
    _withdrawn = false;
    _hasData = false;
}

void NavMeshSurface::OnEnable() {
    if (!_withdrawn) return;
    _withdrawn = false;
    _added = true;
    _hasData = Navigation::Detail::SurfaceBuilt(*this);
}

void NavMeshSurface::OnDisable() {
    if (!_added) return;
    Navigation::Detail::SurfaceRemoved(*this);
    _added = false;
    _withdrawn = true;
}

void NavMeshSurface::OnDestroy() {
    RemoveData();
}

} // namespace Engine
