#pragma once
// Draws one of the built-in primitive meshes (see PrimitiveMesh.h) at its object's world placement
// (position, rotation and scale) in its material's flat colour.
// Limitations: primitive meshes only; no shadows; the renderer draws it only while it is enabled and
// its object is active.
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Renderable.h"

namespace Engine {

class MeshRenderer : public Renderable {
public:
    PrimitiveType Mesh = PrimitiveType::Box;

    // The mesh's local bounds carried to world space by the object's transform.
    Bounds GetBounds() const override;
};

} // namespace Engine
