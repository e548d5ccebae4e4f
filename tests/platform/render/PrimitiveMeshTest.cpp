// The built-in meshes: closed surfaces with outward winding, unit normals that agree with the
// winding, the documented sizes, and one shared copy per shape.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/constants.hpp>

#include "platform/render/PrimitiveMesh.h"

namespace {

using Engine::MeshData;
using Engine::PrimitiveType;

// Compares the generated meshes with figures worked out by hand. Corner and WeldedIds give the
// tests triangle corners and position-based vertex ids, and ExpectWellFormed runs first on a mesh
// because the later sums index its vertices without checking. Closed shapes are then judged by
// their edges, enclosed volume and bounds, flat ones by their summed area and facing. The last
// test compares the shared meshes with freshly built ones.
struct ClosedShape {
    PrimitiveType Type;
    glm::vec3 Extents;
    float Volume;    // of the smooth shape; the low-poly mesh is a little smaller
    float Tolerance; // relative
};

const float kPi = glm::pi<float>();
const ClosedShape kClosedShapes[] = {
    {PrimitiveType::Box, {0.5f, 0.5f, 0.5f}, 1.0f, 1e-5f},
    {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, 4.0f / 3.0f * kPi * 0.125f, 0.04f},
    {PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}, kPi * 0.25f * 2.0f, 0.03f},
    {PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}, kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f, 0.04f},
};

glm::vec3 Corner(const MeshData& mesh, std::size_t triangle, int corner) {
    return mesh.Vertices[mesh.Indices[triangle * 3 + static_cast<std::size_t>(corner)]].Position;
}

// Every vertex welded with the others at the same place (seams and poles repeat positions).
std::vector<int> WeldedIds(const MeshData& mesh) {
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> out;
    for (const auto& v : mesh.Vertices) {
        // Rounding to steps of 0.0001 lets positions that differ by float noise share a key: 0.5
        // and 0.500001 both become 5000.
        const auto key = std::make_tuple(std::lround(v.Position.x * 1e4f), std::lround(v.Position.y * 1e4f),
                                         std::lround(v.Position.z * 1e4f));
        // emplace leaves an existing key alone and returns its entry, so a repeated position gets
        // the id of its first vertex, while a new one gets the next number. The result has one id
        // per vertex, in vertex order.
        out.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
    }
    return out;
}

// Checks the parts every mesh shares: indices in range, unit normals, no degenerate triangles, and
// each triangle's winding agreeing with its vertex normals.
void ExpectWellFormed(const MeshData& mesh) {
    ASSERT_FALSE(mesh.Indices.empty());
    ASSERT_EQ(mesh.Indices.size() % 3, 0u);
    // This has to pass before the loops below, which use the indices to reach into Vertices.
    for (uint32_t index : mesh.Indices) ASSERT_LT(index, mesh.Vertices.size());
    for (const auto& v : mesh.Vertices) EXPECT_NEAR(glm::length(v.Normal), 1.0f, 1e-5f);
    int disagreeing = 0;
    for (std::size_t t = 0; t < mesh.Indices.size() / 3; ++t) {
        const glm::vec3 face =
            glm::cross(Corner(mesh, t, 1) - Corner(mesh, t, 0), Corner(mesh, t, 2) - Corner(mesh, t, 0));
        // The cross product's length is twice the triangle's area, so a value near zero means
        // corners that coincide or lie on one line. Such a triangle has no direction to compare
        // with the normals.
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t;
        for (int c = 0; c < 3; ++c) {
            // A normal at a right angle to the face counts as disagreeing too. Corners are tallied
            // so that a flipped mesh gives one failure instead of one per corner.
            if (glm::dot(face, mesh.Vertices[mesh.Indices[t * 3 + static_cast<std::size_t>(c)]].Normal) <=
                0.0f)
                ++disagreeing;
        }
    }
    EXPECT_EQ(disagreeing, 0) << "corners whose normal points against the triangle's winding";
}

TEST(PrimitiveMesh, ClosedShapesAreWatertightOutwardAndSizedAsDocumented) {
    for (const ClosedShape& shape : kClosedShapes) {
        SCOPED_TRACE(Engine::ToString(shape.Type));
        const MeshData& mesh = Engine::GetPrimitiveMesh(shape.Type);
        ExpectWellFormed(mesh);
        EXPECT_TRUE(mesh.Closed);

        // Watertight and consistently wound: each directed edge once, and its reverse once.
        const std::vector<int> ids = WeldedIds(mesh);
        // Keys are directed pairs of welded ids. With raw indices, faces that keep their own
        // copies of a corner would look unconnected along their shared edge.
        std::map<std::pair<int, int>, int> edges;
        for (std::size_t t = 0; t < mesh.Indices.size() / 3; ++t) {
            for (int c = 0; c < 3; ++c) {
                const int a = ids[mesh.Indices[t * 3 + static_cast<std::size_t>(c)]];
                const int b = ids[mesh.Indices[t * 3 + static_cast<std::size_t>((c + 1) % 3)]];
                ++edges[{a, b}];
            }
        }
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            const auto reverse = edges.find({edge.second, edge.first});
            // The end check must come before reverse->second is read, because an open edge has no
            // reverse entry.
            if (count != 1 || reverse == edges.end() || reverse->second != 1) ++unmatched;
        }
        EXPECT_EQ(unmatched, 0) << "edges that are open, doubled or wound the same way twice";

        // Outward winding gives a positive enclosed volume close to the smooth shape's.
        float volume = 0.0f;
        for (std::size_t t = 0; t < mesh.Indices.size() / 3; ++t) {
            // Each term is the signed volume of the tetrahedron between the origin and one
            // triangle. For the unit box, a triangle of area 0.5 at distance 0.5 gives 0.5 * 0.5 /
            // 3 = 1/12, and twelve of them add up to 1. Inward winding would make the sum
            // negative.
            volume += glm::dot(Corner(mesh, t, 0), glm::cross(Corner(mesh, t, 1), Corner(mesh, t, 2))) / 6.0f;
        }
        EXPECT_NEAR(volume, shape.Volume, shape.Volume * shape.Tolerance);
        EXPECT_LE(volume, shape.Volume * (1.0f + 1e-5f)); // inscribed: never bigger

        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh.LocalBounds.Extents[axis], shape.Extents[axis], 1e-5f);
            EXPECT_NEAR(mesh.LocalBounds.Center[axis], 0.0f, 1e-5f);
        }
    }
}

TEST(PrimitiveMesh, FlatShapesFaceTheDocumentedWayWithTheDocumentedArea) {
    struct FlatShape {
        PrimitiveType Type;
        glm::vec3 Facing;
        glm::vec3 Extents;
    };
    const FlatShape shapes[] = {
        {PrimitiveType::Plane, {0.0f, 1.0f, 0.0f}, {5.0f, 0.0f, 5.0f}},
        {PrimitiveType::Quad, {0.0f, 0.0f, -1.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const FlatShape& shape : shapes) {
        SCOPED_TRACE(Engine::ToString(shape.Type));
        const MeshData& mesh = Engine::GetPrimitiveMesh(shape.Type);
        ExpectWellFormed(mesh);
        EXPECT_FALSE(mesh.Closed);
        // Half of each cross product is a vector as long as the triangle's area, pointing along
        // its winding. A triangle facing the wrong way subtracts from the sum instead of adding to
        // it.
        glm::vec3 areaVector(0.0f);
        for (std::size_t t = 0; t < mesh.Indices.size() / 3; ++t) {
            areaVector +=
                glm::cross(Corner(mesh, t, 1) - Corner(mesh, t, 0), Corner(mesh, t, 2) - Corner(mesh, t, 0)) *
                0.5f;
        }
        const glm::vec3 size = shape.Extents * 2.0f;
        // The flat axis has size 0 and is replaced by 1 so that the product is an area: the plane
        // gives 10 * 1 * 10 = 100 and the quad 1 * 1 * 1 = 1.
        const float area =
            (size.x > 0 ? size.x : 1.0f) * (size.y > 0 ? size.y : 1.0f) * (size.z > 0 ? size.z : 1.0f);
        EXPECT_NEAR(glm::dot(areaVector, shape.Facing), area, 1e-4f);
        for (const auto& v : mesh.Vertices) EXPECT_NEAR(glm::dot(v.Normal, shape.Facing), 1.0f, 1e-6f);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(mesh.LocalBounds.Extents[axis], shape.Extents[axis], 1e-5f);
    }
}

TEST(PrimitiveMesh, EachShapeIsGeneratedOnceAndShared) {
    for (int i = 0; i < Engine::kPrimitiveTypeCount; ++i) {
        const auto type = static_cast<PrimitiveType>(i);
        SCOPED_TRACE(Engine::ToString(type));
        const MeshData& first = Engine::GetPrimitiveMesh(type);
        // Comparing addresses shows that both calls return the same object, which equal contents
        // would not prove.
        EXPECT_EQ(&first, &Engine::GetPrimitiveMesh(type));
        const MeshData fresh = Engine::BuildPrimitiveMesh(type);
        EXPECT_EQ(first.Vertices.size(), fresh.Vertices.size());
        EXPECT_EQ(first.Indices, fresh.Indices);
    }
}

} // namespace
