#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/services/Assert.h"

namespace Engine {
namespace {

constexpr int kSegments = 20;        // around the y axis (sphere, cylinder, capsule)
constexpr int kSphereRings = 12;     // pole to pole
constexpr int kCapsuleHalfRings = 6; // pole to equator, per hemisphere

// A circle of vertices around the y axis: its height and radius, and the normal's up and outward parts.
struct Ring {
    float Y;
    float Radius;
    float NormalY;
    float NormalOut;
};

// Appends a square face of half-size `half` around `center` facing `normal`; `u` and `v` span the
// face with cross(u, v) == normal, so the winding points outwards.
void AddFace(MeshData& mesh, glm::vec3 center, glm::vec3 normal, glm::vec3 u, glm::vec3 v, float half) {
    const auto base = static_cast<uint32_t>(mesh.Vertices.size());
    const std::array<glm::vec2, 4> corners = {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1),
                                              glm::vec2(-1, 1)};
    for (const glm::vec2& c : corners) mesh.Vertices.push_back({center + (u * c.x + v * c.y) * half, normal});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.Indices.push_back(base + i);
}

// Appends a surface of revolution through `rings` (top to bottom), closing degenerate (zero-radius)
// rings as poles.
void AddRings(MeshData& mesh, const std::vector<Ring>& rings) {
    const auto base = static_cast<uint32_t>(mesh.Vertices.size());
    const uint32_t stride = kSegments + 1; // the seam is duplicated
    for (const Ring& ring : rings) {
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            const float c = std::cos(phi);
            const float n = std::sin(phi);
            mesh.Vertices.push_back(
                {{ring.Radius * c, ring.Y, ring.Radius * n},
                 glm::normalize(glm::vec3(ring.NormalOut * c, ring.NormalY, ring.NormalOut * n))});
        }
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (uint32_t s = 0; s < kSegments; ++s) {
            const uint32_t a = base + static_cast<uint32_t>(r) * stride + s; // upper ring
            const uint32_t b = a + stride;                                   // lower ring, same angle
            const uint32_t c = b + 1;
            const uint32_t d = a + 1;
            if (rings[r + 1].Radius > 0.0f) {
                for (uint32_t i : {a, c, b}) mesh.Indices.push_back(i);
            }
            if (rings[r].Radius > 0.0f) {
                for (uint32_t i : {a, d, c}) mesh.Indices.push_back(i);
            }
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddCap(MeshData& mesh, float y, float radius, float facing) {
    const auto center = static_cast<uint32_t>(mesh.Vertices.size());
    const glm::vec3 normal(0.0f, facing, 0.0f);
    mesh.Vertices.push_back({{0.0f, y, 0.0f}, normal});
    for (int s = 0; s <= kSegments; ++s) {
        const float phi = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
        mesh.Vertices.push_back({{radius * std::cos(phi), y, radius * std::sin(phi)}, normal});
    }
    for (uint32_t s = 0; s < kSegments; ++s) {
        const uint32_t p = center + 1 + s;
        if (facing > 0.0f) {
            for (uint32_t i : {center, p + 1, p}) mesh.Indices.push_back(i);
        } else {
            for (uint32_t i : {center, p, p + 1}) mesh.Indices.push_back(i);
        }
    }
}

// Rings of a hemisphere of radius 0.5 centred at height `centerY`, from angle `from` to `to`
// (radians from the top pole), `steps` intervals.
void AddSphereRings(std::vector<Ring>& rings, float centerY, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float theta = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        // Snap the poles exactly, so they are recognised as degenerate rings.
        const bool pole = std::abs(theta) < 1e-6f || std::abs(theta - glm::pi<float>()) < 1e-6f;
        const float s = pole ? 0.0f : std::sin(theta);
        const float c = std::cos(theta);
        rings.push_back({centerY + 0.5f * c, 0.5f * s, c, s});
    }
}

void FinishBounds(MeshData& mesh) {
    RAMPART_ASSERT(!mesh.Vertices.empty(), "PrimitiveMesh: a mesh without vertices");
    glm::vec3 lo = mesh.Vertices.front().Position;
    glm::vec3 hi = lo;
    for (const MeshVertex& v : mesh.Vertices) {
        lo = glm::min(lo, v.Position);
        hi = glm::max(hi, v.Position);
    }
    mesh.LocalBounds = Bounds::FromMinMax(lo, hi);
}

} // namespace

const char* ToString(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Box:
        return "Box";
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    return "?";
}

MeshData BuildPrimitiveMesh(PrimitiveType type) {
    MeshData mesh;
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    switch (type) {
    case PrimitiveType::Box:
        AddFace(mesh, x * 0.5f, x, y, z, 0.5f);
        AddFace(mesh, -x * 0.5f, -x, z, y, 0.5f);
        AddFace(mesh, y * 0.5f, y, z, x, 0.5f);
        AddFace(mesh, -y * 0.5f, -y, x, z, 0.5f);
        AddFace(mesh, z * 0.5f, z, x, y, 0.5f);
        AddFace(mesh, -z * 0.5f, -z, y, x, 0.5f);
        mesh.Closed = true;
        break;
    case PrimitiveType::Sphere: {
        std::vector<Ring> rings;
        AddSphereRings(rings, 0.0f, 0.0f, glm::pi<float>(), kSphereRings);
        AddRings(mesh, rings);
        mesh.Closed = true;
        break;
    }
    case PrimitiveType::Cylinder:
        AddRings(mesh, {{1.0f, 0.5f, 0.0f, 1.0f}, {-1.0f, 0.5f, 0.0f, 1.0f}});
        AddCap(mesh, 1.0f, 0.5f, 1.0f);
        AddCap(mesh, -1.0f, 0.5f, -1.0f);
        mesh.Closed = true;
        break;
    case PrimitiveType::Capsule: {
        std::vector<Ring> rings;
        AddSphereRings(rings, 0.5f, 0.0f, glm::half_pi<float>(), kCapsuleHalfRings);
        AddSphereRings(rings, -0.5f, glm::half_pi<float>(), glm::pi<float>(), kCapsuleHalfRings);
        AddRings(mesh, rings); // the band between the two equators is the cylinder part
        mesh.Closed = true;
        break;
    }
    case PrimitiveType::Plane:
        AddFace(mesh, glm::vec3(0.0f), y, z, x, 5.0f);
        break;
    case PrimitiveType::Quad:
        AddFace(mesh, glm::vec3(0.0f), -z, y, x, 0.5f);
        break;
    }
    FinishBounds(mesh);
    return mesh;
}

const MeshData& GetPrimitiveMesh(PrimitiveType type) {
    static const std::array<MeshData, kPrimitiveTypeCount> meshes = [] {
        std::array<MeshData, kPrimitiveTypeCount> all;
        for (int i = 0; i < kPrimitiveTypeCount; ++i)
            all[i] = BuildPrimitiveMesh(static_cast<PrimitiveType>(i));
        return all;
    }();
    const auto index = static_cast<std::size_t>(type);
    RAMPART_ASSERT(index < meshes.size(), "GetPrimitiveMesh: unknown primitive type");
    return meshes[index];
}

} // namespace Engine
