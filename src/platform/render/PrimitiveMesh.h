#pragma once
// The built-in meshes every MeshRenderer draws: box, sphere, cylinder, capsule, plane and quad, made
// once on first use and shared by every renderer (CPU copies here; the GL renderer uploads them once).
// Shapes (local space, centred on the origin unless said otherwise):
//   Box       1 x 1 x 1, flat-shaded faces.
//   Sphere    diameter 1, smooth.
//   Cylinder  diameter 1, height 2 along y, smooth sides, flat caps.
//   Capsule   diameter 1, height 2 along y (two hemispheres joined by a cylinder), smooth.
//   Plane     10 x 10 in the x-z plane, facing +y (one-sided content, drawn from both sides).
//   Quad      1 x 1 in the x-y plane, facing -z (towards a camera looking along +z).
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface (along the
// vertex normals). Box, sphere, cylinder and capsule are closed, so back faces can be culled.
// Limitations: low-poly by design (readable on a phone-sized window); positions and normals only.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Bounds.h"

namespace Engine {

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Quad };

// Number of primitive types (for tables indexed by PrimitiveType).
inline constexpr int kPrimitiveTypeCount = 6;

struct MeshVertex {
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f, 1.0f, 0.0f}; // unit length
};

struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<uint32_t> Indices; // triangles, three per face
    Bounds LocalBounds;            // the box around every vertex
    bool Closed = false;           // true when the surface has no holes (back faces may be culled)
};

// The shape's name ("Box"), for content and messages.
const char* ToString(PrimitiveType type);
// The shared mesh of a primitive type, generated on first use.
const MeshData& GetPrimitiveMesh(PrimitiveType type);
// Generates a fresh copy of a primitive mesh (GetPrimitiveMesh caches these).
MeshData BuildPrimitiveMesh(PrimitiveType type);

} // namespace Engine
