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
    _added = true;
    _hasData = Navigation::Detail::SurfaceBuilt(*this);
    return _hasData;
}

void NavMeshSurface::RemoveData() {
    if (_added) Navigation::Detail::SurfaceRemoved(*this);
    _added = false;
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
