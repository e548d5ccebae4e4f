/*
 * Computes world bounds per call from the shared mesh and current transform.
 */
#include "platform/render/MeshRenderer.h"

namespace Engine {

Bounds MeshRenderer::GetBounds() const {
    return GetPrimitiveMesh(Mesh).LocalBounds.Transformed(GetTransform().GetLocalToWorldMatrix());
}

} // namespace Engine
