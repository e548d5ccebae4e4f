#include "platform/nav/RecastNavBackend.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"

namespace Engine {
namespace {

constexpr float kCellSize = 0.2f;
constexpr float kCellHeight = 0.1f;
constexpr int kMaxGridCells = 2048 * 2048; // larger surfaces are refused rather than baked for minutes
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;
constexpr unsigned short kWalkFlag = 1;
const glm::vec3 kAgentSearch{2.0f, 4.0f, 2.0f};  // where an agent looks for the mesh around itself
const glm::vec3 kTargetSearch{5.0f, 4.0f, 5.0f}; // where a destination looks for the mesh

struct Geometry {
    std::vector<float> Vertices;                         // x, y, z
    std::vector<int> Triangles;                          // three vertex indices each
    std::vector<std::vector<glm::vec2>> SolidFootprints; // xz outline of each box, counterclockwise
    std::vector<glm::vec2> SolidHeights;                 // bottom and top y of each box
    glm::vec3 Min{0.0f}, Max{0.0f};
};

// The convex hull (counterclockwise, in x/z) of a handful of points.
std::vector<glm::vec2> Hull(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

// `open below`: nothing of the surface lies under the box, so its downward faces (which only matter to
// what is under it) are left out, sparing their rasterisation.
void AddBox(Geometry& geometry, const ColliderGeometry& box, bool openBelow) {
    const glm::mat3 basis = glm::mat3_cast(box.Rotation);
    const int base = static_cast<int>(geometry.Vertices.size() / 3);
    std::vector<glm::vec2> footprint;
    float bottom = box.Position.y, top = box.Position.y;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 p = box.Position + basis * (sign * box.HalfExtents);
        geometry.Vertices.insert(geometry.Vertices.end(), {p.x, p.y, p.z});
        footprint.emplace_back(p.x, p.z);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // Each face as two triangles, wound so the normal points out of the box (Recast reads walkability
    // from the normal).
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    const auto vertex = [&](int index) {
        const float* v = &geometry.Vertices[static_cast<size_t>(base + index) * 3];
        return glm::vec3(v[0], v[1], v[2]);
    };
    for (const auto& face : faces) {
        for (const std::array<int, 3> tri :
             {std::array<int, 3>{face[0], face[1], face[2]}, std::array<int, 3>{face[0], face[2], face[3]}}) {
            const glm::vec3 a = vertex(tri[0]), b = vertex(tri[1]), c = vertex(tri[2]);
            const glm::vec3 normal = glm::cross(b - a, c - a);
            const bool outward = glm::dot(normal, (a + b + c) / 3.0f - box.Position) >= 0.0f;
            if (openBelow && (outward ? normal.y : -normal.y) < -1e-4f * glm::length(normal)) continue;
            geometry.Triangles.insert(
                geometry.Triangles.end(),
                {base + tri[0], base + (outward ? tri[1] : tri[2]), base + (outward ? tri[2] : tri[1])});
        }
    }
    geometry.SolidFootprints.push_back(Hull(std::move(footprint)));
    geometry.SolidHeights.emplace_back(bottom, top);
}

Geometry Collect(const NavMeshSurface& surface) {
    Geometry geometry;
    std::vector<ColliderGeometry> boxes;
    for (const BoxCollider* collider : surface.GetSceneObject().GetComponentsInChildren<BoxCollider>()) {
        if (!collider->IsActiveAndEnabled() || collider->IsTrigger) continue;
        const int layer = collider->GetSceneObject().GetLayer();
        if (layer < 0 || layer > 31 || ((surface.LayerMask >> layer) & 1u) == 0) continue;
        boxes.push_back(collider->GetWorldGeometry());
    }
    // The lowest boxes (the ground) have nothing under them.
    float lowest = std::numeric_limits<float>::max();
    for (const ColliderGeometry& box : boxes) lowest = std::min(lowest, box.GetBounds().GetMin().y);
    for (const ColliderGeometry& box : boxes) AddBox(geometry, box, box.GetBounds().GetMin().y <= lowest + 1e-4f);
    for (size_t i = 0; i < geometry.Vertices.size(); i += 3) {
        const glm::vec3 p(geometry.Vertices[i], geometry.Vertices[i + 1], geometry.Vertices[i + 2]);
        geometry.Min = i == 0 ? p : glm::min(geometry.Min, p);
        geometry.Max = i == 0 ? p : glm::max(geometry.Max, p);
    }
    return geometry;
}

} // namespace

// Named rather than file-local: RecastNavBackend::Impl holds it.
namespace RecastNavDetail {

// One baked surface: its Detour mesh and the query that searches it.
struct Baked {
    NavMeshSurface* Surface = nullptr;
    dtNavMesh* Mesh = nullptr;
    dtNavMeshQuery* Query = nullptr;
    int Polygons = 0;

    Baked() = default;
    Baked(const Baked&) = delete;
    Baked& operator=(const Baked&) = delete;
    ~Baked() {
        dtFreeNavMeshQuery(Query);
        dtFreeNavMesh(Mesh);
    }
};

} // namespace RecastNavDetail

namespace {
using RecastNavDetail::Baked;

// Recast's intermediate products, freed together however far a bake got.
struct Intermediates {
    rcHeightfield* Solid = nullptr;
    rcCompactHeightfield* Compact = nullptr;
    rcContourSet* Contours = nullptr;
    rcPolyMesh* Polys = nullptr;
    rcPolyMeshDetail* Detail = nullptr;
    ~Intermediates() {
        rcFreeHeightField(Solid);
        rcFreeCompactHeightfield(Compact);
        rcFreeContourSet(Contours);
        rcFreePolyMesh(Polys);
        rcFreePolyMeshDetail(Detail);
    }
};

// Baked Detour data by everything that went into the bake: baking the same level again (a replay, an
// obstacle gone again) takes the stored result instead of minutes of Recast work. Bakes are
// deterministic, so a stored result is exactly what baking again would give.
class BakeCache {
public:
    static constexpr std::size_t kCapacity = 8;

    // Appends raw bytes of `value` to a key.
    template <class T> static void Add(std::string& key, const T& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    template <class T> static void AddAll(std::string& key, const std::vector<T>& values) {
        Add(key, values.size());
        if (!values.empty()) key.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }

    // The stored data for `key`, or nullptr.
    const std::vector<unsigned char>* Find(const std::string& key, int& polygons) const {
        for (const Entry& entry : _entries) {
            if (entry.Key != key) continue;
            polygons = entry.Polygons;
            return &entry.Data;
        }
        return nullptr;
    }
    // Stores a bake's data, dropping the oldest beyond the capacity.
    void Store(std::string key, const unsigned char* data, int size, int polygons) {
        if (_entries.size() >= kCapacity) _entries.erase(_entries.begin());
        _entries.push_back({std::move(key), std::vector<unsigned char>(data, data + size), polygons});
    }

    static BakeCache& Instance() {
        static BakeCache cache;
        return cache;
    }
    void Clear() { _entries.clear(); }
    double FreshSeconds = 0.0; // spent in bakes that were not found here

private:
    struct Entry {
        std::string Key;
        std::vector<unsigned char> Data;
        int Polygons = 0;
    };
    std::vector<Entry> _entries;
};

// Bakes kept on disk, one file per bake named by a hash of its key, so a fresh process loads what an
// earlier one baked. A file holds a tag, the whole key (compared on loading: a hash collision or a
// file of another version is never taken), the Detour data and its checksum. A file that is unreadable, damaged or
// of another key is baked over; a folder that cannot be written only costs the next run a bake.
class BakeFiles {
public:
    static constexpr char kTag[8] = {'R', 'M', 'P', 'N', 'A', 'V', '0', '1'};
    static constexpr std::size_t kMaxFiles = 64; // beyond that the oldest files go

    static std::uint64_t Hash(const unsigned char* bytes, std::size_t size) {
        std::uint64_t hash = 1469598103934665603ull; // FNV-1a
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
        return hash;
    }

    static std::filesystem::path FileFor(const std::filesystem::path& folder, const std::string& key) {
        const std::uint64_t hash = Hash(reinterpret_cast<const unsigned char*>(key.data()), key.size());
        char name[32];
        std::snprintf(name, sizeof name, "%016llx.nav", static_cast<unsigned long long>(hash));
        return folder / name;
    }

    // The stored data of `key` from `folder`; false when there is none that matches.
    static bool Read(const std::filesystem::path& folder, const std::string& key, std::vector<unsigned char>& data,
                     int& polygons) {
        std::ifstream in(FileFor(folder, key), std::ios::binary);
        if (!in) return false;
        char tag[sizeof kTag];
        std::uint64_t keySize = 0, dataSize = 0, checksum = 0;
        std::int32_t storedPolygons = 0;
        if (!in.read(tag, sizeof tag) || std::memcmp(tag, kTag, sizeof tag) != 0) return false;
        if (!in.read(reinterpret_cast<char*>(&keySize), sizeof keySize) || keySize != key.size()) return false;
        std::string storedKey(key.size(), '\0');
        if (!in.read(storedKey.data(), static_cast<std::streamsize>(storedKey.size())) || storedKey != key) return false;
        if (!in.read(reinterpret_cast<char*>(&storedPolygons), sizeof storedPolygons) || storedPolygons <= 0)
            return false;
        if (!in.read(reinterpret_cast<char*>(&dataSize), sizeof dataSize) || dataSize == 0 ||
            dataSize > (std::uint64_t{1} << 30))
            return false;
        data.resize(static_cast<std::size_t>(dataSize));
        if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(dataSize))) return false;
        // Detour checks little of what it is given: damaged data must never reach it.
        if (!in.read(reinterpret_cast<char*>(&checksum), sizeof checksum) || checksum != Hash(data.data(), data.size()))
            return false;
        if (in.peek() != std::char_traits<char>::eof()) return false; // trailing bytes: not ours
        polygons = storedPolygons;
        return true;
    }

    // Writes a bake (to a temporary file, then renamed into place); false with `error` when it cannot.
    static bool Write(const std::filesystem::path& folder, const std::string& key, const unsigned char* data, int size,
                      int polygons, std::string& error) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot create " + folder.string() + ": " + ec.message();
            return false;
        }
        const std::filesystem::path file = FileFor(folder, key);
        std::filesystem::path temporary = file;
        temporary += ".tmp" + std::to_string(static_cast<long long>(getpid()));
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            const std::uint64_t keySize = key.size(), dataSize = static_cast<std::uint64_t>(size);
            const std::int32_t storedPolygons = polygons;
            out.write(kTag, sizeof kTag);
            out.write(reinterpret_cast<const char*>(&keySize), sizeof keySize);
            out.write(key.data(), static_cast<std::streamsize>(key.size()));
            out.write(reinterpret_cast<const char*>(&storedPolygons), sizeof storedPolygons);
            out.write(reinterpret_cast<const char*>(&dataSize), sizeof dataSize);
            out.write(reinterpret_cast<const char*>(data), size);
            const std::uint64_t checksum = Hash(data, static_cast<std::size_t>(size));
            out.write(reinterpret_cast<const char*>(&checksum), sizeof checksum);
            out.close();
            if (!out) {
                std::filesystem::remove(temporary, ec);
                error = "cannot write " + temporary.string();
                return false;
            }
        }
        std::filesystem::rename(temporary, file, ec);
        if (ec) {
            std::filesystem::remove(temporary, ec);
            error = "cannot write " + file.string() + ": " + ec.message();
            return false;
        }
        Trim(folder);
        return true;
    }

private:
    // Keeps at most kMaxFiles bakes, dropping the least recently written.
    static void Trim(const std::filesystem::path& folder) {
        std::error_code ec;
        std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".nav") continue;
            files.emplace_back(entry.last_write_time(ec), entry.path());
        }
        if (files.size() <= kMaxFiles) return;
        std::sort(files.begin(), files.end());
        for (std::size_t i = 0; i + kMaxFiles < files.size(); ++i) std::filesystem::remove(files[i].second, ec);
    }
};

// A Detour mesh and query over a copy of baked data; nullptr (logged by the caller) on failure.
std::unique_ptr<Baked> MeshFrom(NavMeshSurface& surface, const unsigned char* bytes, int size, int polygons,
                                const char*& failure) {
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) {
        failure = "the Detour mesh";
        return nullptr;
    }
    std::copy(bytes, bytes + size, data);
    auto baked = std::make_unique<Baked>();
    baked->Surface = &surface;
    baked->Mesh = dtAllocNavMesh();
    if (!baked->Mesh || dtStatusFailed(baked->Mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        failure = "the Detour mesh";
        return nullptr;
    }
    baked->Query = dtAllocNavMeshQuery();
    if (!baked->Query || dtStatusFailed(baked->Query->init(baked->Mesh, 2048))) {
        failure = "the Detour query";
        return nullptr;
    }
    baked->Polygons = polygons;
    return baked;
}

struct Located {
    Baked* Surface = nullptr;
    dtPolyRef Poly = 0;
    glm::vec3 Point{0.0f};
};

} // namespace

struct RecastNavBackend::Impl {
    // An agent's path as last planned, kept while its destination, its place and the meshes hold.
    struct Path {
        bool Valid = false;
        uint64_t Meshes = 0;             // MeshRevision it was planned on
        glm::vec3 Destination{0.0f};     // the agent's destination it leads to
        glm::vec3 Left{0.0f};            // where the agent was left after the last update
        std::vector<glm::vec3> Corners;  // from Left on
    };
    // The polygon an agent was left on, as Detour's corridor keeps it: while the agent stands where
    // it was left and the meshes hold, it needs no search for the mesh under it.
    struct Standing {
        Baked* Surface = nullptr;
        dtPolyRef Poly = 0;
        uint64_t Meshes = 0;
        glm::vec3 At{0.0f};
    };
    struct AgentEntry {
        NavMeshAgent* Agent = nullptr;
        Path Planned;
        Standing Stood;
    };

    std::vector<std::unique_ptr<Baked>> Surfaces; // in the order they were first baked
    std::vector<NavMeshObstacle*> Obstacles;      // in the order they were added
    std::vector<AgentEntry> Agents;               // in the order they were added
    bool ObstaclesChanged = false;
    uint64_t MeshRevision = 0; // changes whenever a mesh is baked or removed
    int Plans = 0;             // paths planned by updates (diagnostics, tests)
    int Searches = 0;          // searches for the mesh around a point (diagnostics, tests)
    std::filesystem::path BakeFolder; // bakes kept on disk here (empty: none)
    bool BakeFolderFailed = false;    // writing there failed (reported once)
    int StoredLoads = 0;              // bakes loaded from BakeFolder
    std::vector<glm::vec3> Corners; // scratch for an update's path
    dtQueryFilter Filter;

    AgentEntry* EntryOf(const NavMeshAgent& agent) {
        for (AgentEntry& entry : Agents)
            if (entry.Agent == &agent) return &entry;
        return nullptr;
    }

    Impl() {
        Filter.setIncludeFlags(kWalkFlag);
        Filter.setExcludeFlags(0);
    }

    Baked* Find(const NavMeshSurface& surface) {
        for (auto& baked : Surfaces)
            if (baked->Surface == &surface) return baked.get();
        return nullptr;
    }

    std::unique_ptr<Baked> Bake(NavMeshSurface& surface);

    // The nearest mesh point within `extents` over every surface (the first surface wins ties).
    bool Locate(glm::vec3 point, glm::vec3 extents, Located& found) {
        // Most points lie on the mesh or next to it: a column narrower across is searched first (far
        // fewer polygons), and its answer stands when it is nearer than the column's sides, for then
        // no polygon beside the column can be nearer.
        const glm::vec3 narrow(std::min(extents.x, 0.25f), extents.y, std::min(extents.z, 0.25f));
        if (narrow != extents && LocateWithin(point, narrow, found) &&
            glm::length(found.Point - point) <= std::min(narrow.x, narrow.z))
            return true;
        return LocateWithin(point, extents, found);
    }

    // The point on the polygon an agent was left on under `point`, when a search could find no other:
    // the only surface, the point over the polygon and nearer to it than to any of its edges. A polygon
    // beside it is then farther than the edge, so a search finds this one and this same point. Detour's
    // corridor keeps its polygon this way while something else (the game's own steering) moves the agent.
    bool StillOn(const Standing& stood, glm::vec3 point, Located& found) const {
        if (Surfaces.size() != 1 || stood.Surface != Surfaces.front().get()) return false;
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(stood.Surface->Mesh->getTileAndPolyByRef(stood.Poly, &tile, &poly)) ||
            poly->getType() != DT_POLYTYPE_GROUND)
            return false;
        const int count = poly->vertCount;
        float verts[DT_VERTS_PER_POLYGON * 3];
        for (int i = 0; i < count; ++i)
            std::memcpy(&verts[i * 3], &tile->verts[poly->verts[i] * 3], 3 * sizeof(float));
        float edgeSquared[DT_VERTS_PER_POLYGON];
        float along[DT_VERTS_PER_POLYGON];
        const float at[3] = {point.x, point.y, point.z};
        if (!dtDistancePtPolyEdgesSqr(at, verts, count, edgeSquared, along)) return false;
        constexpr float kEdgeMargin = 1e-3f; // on or next to an edge, the polygon beside ties
        const float nearestEdge = *std::min_element(edgeSquared, edgeSquared + count);
        if (nearestEdge < kEdgeMargin * kEdgeMargin) return false;
        float closest[3];
        bool over = false;
        if (dtStatusFailed(stood.Surface->Query->closestPointOnPoly(stood.Poly, at, closest, &over)) || !over)
            return false;
        const float rise = std::abs(closest[1] - point.y);
        // As far from the polygon as from its nearest edge, another may be as near; and Locate takes
        // its narrow column's answer only this close.
        if (rise * rise >= nearestEdge || rise > 0.25f) return false;
        found = {stood.Surface, stood.Poly, glm::vec3(closest[0], closest[1], closest[2])};
        return true;
    }

    bool LocateWithin(glm::vec3 point, glm::vec3 extents, Located& found) {
        ++Searches;
        float best = 0.0f;
        bool any = false;
        for (auto& baked : Surfaces) {
            dtPolyRef poly = 0;
            float nearest[3];
            const float centre[3] = {point.x, point.y, point.z};
            const float half[3] = {extents.x, extents.y, extents.z};
            if (dtStatusFailed(baked->Query->findNearestPoly(centre, half, &Filter, &poly, nearest)) ||
                poly == 0)
                continue;
            const glm::vec3 at(nearest[0], nearest[1], nearest[2]);
            const float distance = glm::length(at - point);
            if (any && distance >= best) continue;
            any = true;
            best = distance;
            found = {baked.get(), poly, at};
        }
        return any;
    }

    // Walks from `from` towards `to` along from's surface (the corridor step: constrained to the mesh
    // across polygon edges); `to` becomes the point reached at the mesh's height there, `reached` its
    // polygon. False when the walk or the height fails.
    bool MoveAlong(const Located& from, glm::vec3& to, dtPolyRef& reached) {
        constexpr int kMaxVisited = 16;
        dtNavMeshQuery& query = *from.Surface->Query;
        const float start[3] = {from.Point.x, from.Point.y, from.Point.z};
        const float end[3] = {to.x, to.y, to.z};
        float result[3];
        dtPolyRef visited[kMaxVisited];
        int visitedCount = 0;
        if (dtStatusFailed(query.moveAlongSurface(from.Poly, start, end, &Filter, result, visited, &visitedCount,
                                                  kMaxVisited)) ||
            visitedCount == 0)
            return false;
        float height = 0.0f;
        if (dtStatusFailed(query.getPolyHeight(visited[visitedCount - 1], result, &height))) return false;
        to = glm::vec3(result[0], height, result[2]);
        reached = visited[visitedCount - 1];
        return true;
    }

    // The corners of the path from `from` towards `to` on from's surface; false when there is none.
    // `to` becomes the point the path actually reaches.
    bool Plan(const Located& from, Located& to, std::vector<glm::vec3>& corners) {
        corners.clear();
        if (to.Surface != from.Surface) {
            // Another surface cannot be walked to: aim at the closest point of the agent's own one.
            const float centre[3] = {to.Point.x, to.Point.y, to.Point.z};
            const float half[3] = {kTargetSearch.x, kTargetSearch.y, kTargetSearch.z};
            float nearest[3];
            dtPolyRef poly = 0;
            if (dtStatusFailed(from.Surface->Query->findNearestPoly(centre, half, &Filter, &poly, nearest)) ||
                !poly)
                return false;
            to = {from.Surface, poly, glm::vec3(nearest[0], nearest[1], nearest[2])};
        }
        dtNavMeshQuery& query = *from.Surface->Query;
        dtPolyRef polys[kMaxPathPolys];
        int count = 0;
        const float start[3] = {from.Point.x, from.Point.y, from.Point.z};
        float end[3] = {to.Point.x, to.Point.y, to.Point.z};
        if (dtStatusFailed(
                query.findPath(from.Poly, to.Poly, start, end, &Filter, polys, &count, kMaxPathPolys)) ||
            count == 0)
            return false;
        if (polys[count - 1] != to.Poly) {
            // Unreachable: stop at the closest point of the last polygon the path gets to.
            float closest[3];
            if (dtStatusFailed(query.closestPointOnPoly(polys[count - 1], end, closest, nullptr)))
                return false;
            std::copy(closest, closest + 3, end);
            to = {from.Surface, polys[count - 1], glm::vec3(closest[0], closest[1], closest[2])};
        }
        float points[kMaxCorners * 3];
        unsigned char flags[kMaxCorners];
        dtPolyRef refs[kMaxCorners];
        int cornerCount = 0;
        if (dtStatusFailed(query.findStraightPath(start, end, polys, count, points, flags, refs, &cornerCount,
                                                  kMaxCorners, 0)) ||
            cornerCount == 0)
            return false;
        for (int i = 0; i < cornerCount; ++i)
            corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
        return true;
    }

    // Bakes every surface again (obstacles changed); a surface that no longer bakes loses its mesh.
    void RebakeAll() {
        ObstaclesChanged = false;
        ++MeshRevision;
        std::vector<std::unique_ptr<Baked>> rebuilt;
        for (auto& baked : Surfaces)
            if (std::unique_ptr<Baked> fresh = Bake(*baked->Surface)) rebuilt.push_back(std::move(fresh));
        Surfaces = std::move(rebuilt);
    }
};

std::unique_ptr<Baked> RecastNavBackend::Impl::Bake(NavMeshSurface& surface) {
    const std::string where = "NavMeshSurface on '" + surface.GetSceneObject().GetName() + "'";
    const Geometry geometry = Collect(surface);
    if (geometry.Triangles.empty()) {
        Log::Warning(where + ": no enabled box colliders on its layers below it; no navigation mesh built");
        return nullptr;
    }

    rcConfig config{};
    config.cs = kCellSize;
    config.ch = kCellHeight;
    config.walkableSlopeAngle = std::clamp(surface.AgentMaxSlope, 0.0f, 89.0f);
    config.walkableHeight = std::max(3, static_cast<int>(std::ceil(surface.AgentHeight / config.ch)));
    config.walkableClimb = std::max(0, static_cast<int>(std::floor(surface.AgentMaxClimb / config.ch)));
    config.walkableRadius = std::max(0, static_cast<int>(std::ceil(surface.AgentRadius / config.cs)));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 4; // cells: smaller islands are dropped
    config.mergeRegionArea = 400;
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    // Room around the geometry so the obstacle and climb margins stay inside the grid.
    const glm::vec3 margin(config.cs * 2.0f, surface.AgentHeight + 1.0f, config.cs * 2.0f);
    glm::vec3 lo = geometry.Min - margin, hi = geometry.Max + margin;
    Bounds volume;
    if (surface.GetVolume(volume)) { // Recast clips the geometry to the grid
        lo = glm::max(lo, volume.GetMin());
        hi = glm::min(hi, volume.GetMax());
        if (!(lo.x < hi.x && lo.y < hi.y && lo.z < hi.z)) {
            Log::Warning(where + ": its volume holds none of the walkable geometry; no navigation mesh built");
            return nullptr;
        }
    }
    rcVcopy(config.bmin, &lo.x);
    rcVcopy(config.bmax, &hi.x);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    if (config.width <= 0 || config.height <= 0 ||
        static_cast<long long>(config.width) * config.height > kMaxGridCells) {
        Log::Error(where + ": walkable area of " + std::to_string(config.width) + " x " +
                   std::to_string(config.height) + " cells is too large to bake; no navigation mesh built");
        return nullptr;
    }

    rcContext context(false);
    Intermediates parts;
    const int vertexCount = static_cast<int>(geometry.Vertices.size() / 3);
    const int triangleCount = static_cast<int>(geometry.Triangles.size() / 3);
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    const auto failed = [&](const char* step) {
        Log::Error(where + ": navigation mesh baking failed at " + step + "; no navigation mesh built");
        return nullptr;
    };

    // Everything the bake reads, as the key of a stored result.
    std::string key;
    BakeCache::AddAll(key, geometry.Vertices);
    BakeCache::AddAll(key, geometry.Triangles);
    BakeCache::Add(key, geometry.SolidFootprints.size());
    for (const auto& outline : geometry.SolidFootprints) BakeCache::AddAll(key, outline);
    BakeCache::AddAll(key, geometry.SolidHeights);
    BakeCache::Add(key, config.walkableSlopeAngle);
    BakeCache::Add(key, config.walkableHeight);
    BakeCache::Add(key, config.walkableClimb);
    BakeCache::Add(key, config.walkableRadius);
    BakeCache::Add(key, surface.AgentHeight);
    BakeCache::Add(key, surface.AgentRadius);
    BakeCache::Add(key, lo);
    BakeCache::Add(key, hi);
    for (const NavMeshObstacle* obstacle : Obstacles) {
        const Bounds bounds = obstacle->GetBounds();
        BakeCache::Add(key, bounds.GetMin());
        BakeCache::Add(key, bounds.GetMax());
    }
    int storedPolygons = 0;
    if (const std::vector<unsigned char>* stored = BakeCache::Instance().Find(key, storedPolygons)) {
        const char* failure = nullptr;
        std::unique_ptr<Baked> baked = MeshFrom(surface, stored->data(), static_cast<int>(stored->size()),
                                                storedPolygons, failure);
        if (!baked) return failed(failure);
        return baked;
    }
    if (!BakeFolder.empty()) {
        std::vector<unsigned char> stored;
        if (BakeFiles::Read(BakeFolder, key, stored, storedPolygons)) {
            const char* failure = nullptr;
            if (std::unique_ptr<Baked> baked =
                    MeshFrom(surface, stored.data(), static_cast<int>(stored.size()), storedPolygons, failure)) {
                ++StoredLoads;
                BakeCache::Instance().Store(std::move(key), stored.data(), static_cast<int>(stored.size()),
                                            storedPolygons);
                return baked;
            }
            // Detour refused it (damaged): baked again below, and written over.
        }
    }
    // Fresh work from here on: timed for the diagnostics.
    struct Timer {
        std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
        ~Timer() {
            BakeCache::Instance().FreshSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        }
    } timer;


    parts.Solid = rcAllocHeightfield();
    if (!parts.Solid || !rcCreateHeightfield(&context, *parts.Solid, config.width, config.height, config.bmin,
                                             config.bmax, config.cs, config.ch))
        return failed("the height field");
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.Vertices.data(), vertexCount,
                            geometry.Triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, geometry.Vertices.data(), vertexCount, geometry.Triangles.data(),
                              areas.data(), triangleCount, *parts.Solid, config.walkableClimb))
        return failed("rasterising");
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *parts.Solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *parts.Solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *parts.Solid);

    parts.Compact = rcAllocCompactHeightfield();
    if (!parts.Compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb,
                                                     *parts.Solid, *parts.Compact))
        return failed("the compact height field");

    // Boxes are solid: what lies inside one (a floor under a wall) is not walkable, only its top.
    const float climb = static_cast<float>(config.walkableClimb) * config.ch;
    for (size_t i = 0; i < geometry.SolidFootprints.size(); ++i) {
        const auto& outline = geometry.SolidFootprints[i];
        if (outline.size() < 3) continue;
        std::vector<float> verts;
        for (const glm::vec2 p : outline) verts.insert(verts.end(), {p.x, 0.0f, p.y});
        const float top = geometry.SolidHeights[i].y - 2.0f * config.ch;
        const float bottom = geometry.SolidHeights[i].x - climb;
        if (top <= bottom) continue;
        rcMarkConvexPolyArea(&context, verts.data(), static_cast<int>(outline.size()), bottom, top,
                             RC_NULL_AREA, *parts.Compact);
    }
    // Obstacles cut their box out; erosion below widens every cut by the agent radius.
    for (const NavMeshObstacle* obstacle : Obstacles) {
        const Bounds bounds = obstacle->GetBounds();
        const glm::vec3 bmin = bounds.GetMin() - glm::vec3(0.0f, climb, 0.0f), bmax = bounds.GetMax();
        rcMarkBoxArea(&context, &bmin.x, &bmax.x, RC_NULL_AREA, *parts.Compact);
    }
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *parts.Compact)) return failed("eroding");
    // Monotone partitioning: no distance field, several times quicker than watershed regions; an open
    // field with boxes on it gives no long thin regions for it to get wrong.
    if (!rcBuildRegionsMonotone(&context, *parts.Compact, 0, config.minRegionArea, config.mergeRegionArea))
        return failed("regions");

    parts.Contours = rcAllocContourSet();
    if (!parts.Contours || !rcBuildContours(&context, *parts.Compact, config.maxSimplificationError,
                                            config.maxEdgeLen, *parts.Contours))
        return failed("contours");
    parts.Polys = rcAllocPolyMesh();
    if (!parts.Polys || !rcBuildPolyMesh(&context, *parts.Contours, config.maxVertsPerPoly, *parts.Polys))
        return failed("polygons");
    parts.Detail = rcAllocPolyMeshDetail();
    if (!parts.Detail ||
        !rcBuildPolyMeshDetail(&context, *parts.Polys, *parts.Compact, config.detailSampleDist,
                               config.detailSampleMaxError, *parts.Detail))
        return failed("the detail mesh");
    if (parts.Polys->npolys == 0) {
        Log::Warning(where + ": nothing is walkable for its agent size; no navigation mesh built");
        return nullptr;
    }
    for (int i = 0; i < parts.Polys->npolys; ++i)
        parts.Polys->flags[i] = parts.Polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = parts.Polys->verts;
    params.vertCount = parts.Polys->nverts;
    params.polys = parts.Polys->polys;
    params.polyAreas = parts.Polys->areas;
    params.polyFlags = parts.Polys->flags;
    params.polyCount = parts.Polys->npolys;
    params.nvp = parts.Polys->nvp;
    params.detailMeshes = parts.Detail->meshes;
    params.detailVerts = parts.Detail->verts;
    params.detailVertsCount = parts.Detail->nverts;
    params.detailTris = parts.Detail->tris;
    params.detailTriCount = parts.Detail->ntris;
    params.walkableHeight = surface.AgentHeight;
    params.walkableRadius = surface.AgentRadius;
    params.walkableClimb = climb;
    rcVcopy(params.bmin, parts.Polys->bmin);
    rcVcopy(params.bmax, parts.Polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return failed("the Detour data");
    auto baked = std::make_unique<Baked>();
    baked->Surface = &surface;
    baked->Mesh = dtAllocNavMesh();
    if (!baked->Mesh) {
        dtFree(data);
        return failed("the Detour mesh");
    }
    if (dtStatusFailed(baked->Mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return failed("the Detour mesh");
    }
    baked->Query = dtAllocNavMeshQuery();
    if (!baked->Query || dtStatusFailed(baked->Query->init(baked->Mesh, 2048)))
        return failed("the Detour query");
    baked->Polygons = parts.Polys->npolys;
    if (!BakeFolder.empty()) {
        std::string error;
        if (!BakeFiles::Write(BakeFolder, key, data, dataSize, baked->Polygons, error) && !BakeFolderFailed) {
            BakeFolderFailed = true; // once: every later bake would say the same
            Log::Warning("navigation bakes are not kept on disk (" + error + "); the next run bakes again");
        }
    }
    BakeCache::Instance().Store(std::move(key), data, dataSize, baked->Polygons);
    return baked;
}

RecastNavBackend::RecastNavBackend() : _impl(std::make_unique<Impl>()) {}

RecastNavBackend::~RecastNavBackend() = default;

void RecastNavBackend::ClearBakeCache() {
    BakeCache::Instance().Clear();
}

double RecastNavBackend::GetFreshBakeSeconds() {
    return BakeCache::Instance().FreshSeconds;
}

bool RecastNavBackend::BuildSurface(NavMeshSurface& surface) {
    std::unique_ptr<Baked> baked = _impl->Bake(surface);
    ++_impl->MeshRevision;
    auto& list = _impl->Surfaces;
    const auto existing =
        std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry->Surface == &surface; });
    if (!baked) {
        if (existing != list.end()) list.erase(existing);
        return false;
    }
    if (existing != list.end()) {
        *existing = std::move(baked);
    } else {
        list.push_back(std::move(baked));
    }
    return true;
}

void RecastNavBackend::RemoveSurface(NavMeshSurface& surface) {
    ++_impl->MeshRevision;
    auto& list = _impl->Surfaces;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& entry) { return entry->Surface == &surface; }),
               list.end());
}

void RecastNavBackend::AddAgent(NavMeshAgent& agent) {
    if (Impl::AgentEntry* entry = _impl->EntryOf(agent)) {
        entry->Planned.Valid = false;
    } else {
        _impl->Agents.push_back({&agent, {}, {}});
    }
    if (_impl->ObstaclesChanged) _impl->RebakeAll();
    NavAgentState& state = StateOf(agent);
    state = {};
    Located at;
    if (_impl->Locate(agent.GetTransform().GetPosition(), kAgentSearch, at)) {
        agent.GetTransform().SetPosition(at.Point);
        state.OnNavMesh = true;
    }
    state.Destination = agent.GetTransform().GetPosition();
}

void RecastNavBackend::RemoveAgent(NavMeshAgent& agent) {
    _impl->Agents.erase(std::remove_if(_impl->Agents.begin(), _impl->Agents.end(),
                                       [&agent](const Impl::AgentEntry& e) { return e.Agent == &agent; }),
                        _impl->Agents.end());
    NavAgentState& state = StateOf(agent);
    const glm::vec3 destination = state.Destination;
    state = {};
    state.Destination = destination;
}

bool RecastNavBackend::SetDestination(NavMeshAgent& agent, glm::vec3 target) {
    if (_impl->ObstaclesChanged) _impl->RebakeAll();
    const auto refuse = [&](const char* why) {
        Log::Warning("NavMeshAgent on '" + agent.GetSceneObject().GetName() + "': destination (" +
                     std::to_string(target.x) + ", " + std::to_string(target.y) + ", " +
                     std::to_string(target.z) + ") " + why + "; the old path stays");
        return false;
    };
    Located from, to;
    if (!_impl->Locate(agent.GetTransform().GetPosition(), kAgentSearch, from))
        return refuse("cannot be planned off the navigation mesh");
    if (!_impl->Locate(target, kTargetSearch, to)) return refuse("is too far from any navigation mesh");
    std::vector<glm::vec3> corners;
    if (!_impl->Plan(from, to, corners)) return refuse("has no path");
    NavAgentState& state = StateOf(agent);
    state.HasPath = true;
    state.Destination = to.Point;
    if (Impl::AgentEntry* entry = _impl->EntryOf(agent)) entry->Planned.Valid = false;
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
    state.RemainingDistance = length;
    return true;
}

void RecastNavBackend::ResetPath(NavMeshAgent& agent) {
    NavAgentState& state = StateOf(agent);
    state.HasPath = false;
    state.Velocity = glm::vec3(0.0f);
    state.RemainingDistance = 0.0f;
}

bool RecastNavBackend::Warp(NavMeshAgent& agent, glm::vec3 position) {
    if (_impl->ObstaclesChanged) _impl->RebakeAll();
    Located at;
    if (!_impl->Locate(position, kAgentSearch, at)) return false;
    agent.GetTransform().SetPosition(at.Point);
    ResetPath(agent);
    NavAgentState& state = StateOf(agent);
    state.OnNavMesh = true;
    state.Destination = at.Point;
    return true;
}

void RecastNavBackend::AddObstacle(NavMeshObstacle& obstacle) {
    if (std::find(_impl->Obstacles.begin(), _impl->Obstacles.end(), &obstacle) != _impl->Obstacles.end())
        return;
    _impl->Obstacles.push_back(&obstacle);
    _impl->ObstaclesChanged = true;
}

void RecastNavBackend::RemoveObstacle(NavMeshObstacle& obstacle) {
    const auto before = _impl->Obstacles.size();
    _impl->Obstacles.erase(std::remove(_impl->Obstacles.begin(), _impl->Obstacles.end(), &obstacle),
                           _impl->Obstacles.end());
    if (_impl->Obstacles.size() != before) _impl->ObstaclesChanged = true;
}

void RecastNavBackend::Update(float dt) {
    if (_impl->ObstaclesChanged) _impl->RebakeAll();
    if (!(dt > 0.0f)) return;
    std::vector<glm::vec3>& corners = _impl->Corners;
    for (Impl::AgentEntry& entry : _impl->Agents) {
        NavMeshAgent* agent = entry.Agent;
        Impl::Path& planned = entry.Planned;
        NavAgentState& state = StateOf(*agent);
        Transform& transform = agent->GetTransform();
        state.Velocity = glm::vec3(0.0f);
        const glm::vec3 here = transform.GetPosition();
        // The last path still holds when nothing moved the agent, its destination or the meshes.
        const bool keep = planned.Valid && planned.Meshes == _impl->MeshRevision && planned.Left == here &&
                          planned.Destination == state.Destination;
        planned.Valid = false;
        Impl::Standing& stood = entry.Stood;
        const bool standing = stood.Poly != 0 && stood.Meshes == _impl->MeshRevision && stood.At == here;
        Located from;
        if (standing) from = {stood.Surface, stood.Poly, here};
        const bool stillOn = !standing && stood.Poly != 0 && stood.Meshes == _impl->MeshRevision &&
                             _impl->StillOn(stood, here, from);
        stood.Poly = 0;
        if (!standing && !stillOn && !_impl->Locate(here, kAgentSearch, from)) {
            state.OnNavMesh = false;
            state.RemainingDistance = 0.0f;
            continue;
        }
        state.OnNavMesh = true;
        const glm::vec3 start = from.Point;
        if (!standing) transform.SetPosition(start);
        // Where the agent is left this update, on `poly`.
        const auto stand = [&](dtPolyRef poly) {
            stood = {from.Surface, poly, _impl->MeshRevision, transform.GetPosition()};
        };
        stand(from.Poly);
        state.RemainingDistance = 0.0f;
        if (!state.HasPath) continue;

        if (keep && !planned.Corners.empty()) {
            corners.assign(planned.Corners.begin(), planned.Corners.end());
            corners.front() = start;
        } else {
            Located to;
            if (!_impl->Locate(state.Destination, kTargetSearch, to) || !_impl->Plan(from, to, corners))
                continue;
            ++_impl->Plans;
        }
        // Remembered as planned; a move below trims the corners it passed.
        const auto remember = [&](glm::vec3 left, std::size_t passed) {
            planned.Valid = true;
            planned.Meshes = _impl->MeshRevision;
            planned.Destination = state.Destination;
            planned.Left = transform.GetPosition();
            planned.Corners.clear();
            planned.Corners.push_back(left);
            if (passed + 1 < corners.size())
                planned.Corners.insert(planned.Corners.end(),
                                       corners.begin() + static_cast<std::ptrdiff_t>(passed + 1), corners.end());
        };
        float length = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
        state.RemainingDistance = length;
        const float stopAt = std::max(agent->StoppingDistance, 0.0f);
        if (agent->IsStopped || length <= stopAt) {
            remember(start, 0);
            continue;
        }

        // Walk the corners as far as this frame's step allows.
        float budget = std::min(std::max(agent->Speed, 0.0f) * dt, length - stopAt);
        if (!(budget > 0.0f)) {
            remember(start, 0);
            continue;
        }
        const float travel = budget;
        glm::vec3 position = start;
        std::size_t passed = 0; // the last corner reached
        for (size_t i = 1; i < corners.size() && budget > 0.0f; ++i) {
            const glm::vec3 leg = corners[i] - position;
            const float legLength = glm::length(leg);
            if (legLength <= budget) {
                position = corners[i];
                budget -= legLength;
                passed = i;
            } else {
                position += leg * (budget / legLength);
                budget = 0.0f;
            }
        }
        // Along the surface from the polygon it stood on to the one it reaches, and onto its height
        // there (the step may cut a rounding error past an edge); a search only when that fails.
        dtPolyRef reached = 0;
        if (!_impl->MoveAlong(from, position, reached)) {
            Located landed;
            if (_impl->Locate(position, kAgentSearch, landed)) {
                position = landed.Point;
                reached = landed.Surface == from.Surface ? landed.Poly : 0;
            }
        }
        transform.SetPosition(position);
        if (reached) stand(reached);
        const glm::vec3 moved = position - start;
        state.Velocity = moved / dt;
        state.RemainingDistance = std::max(length - travel, 0.0f);
        const glm::vec3 flat(moved.x, 0.0f, moved.z);
        if (agent->UpdateRotation && glm::length(flat) > 1e-6f) transform.SetForward(glm::normalize(flat));
        remember(position, passed);
    }
}

int RecastNavBackend::GetPlanCount() const {
    return _impl->Plans;
}

void RecastNavBackend::SetBakeFolder(std::filesystem::path folder) {
    _impl->BakeFolder = std::move(folder);
    _impl->BakeFolderFailed = false;
}

int RecastNavBackend::GetStoredBakeLoads() const {
    return _impl->StoredLoads;
}

int RecastNavBackend::GetSearchCount() const {
    return _impl->Searches;
}

bool RecastNavBackend::FindClosestPoint(glm::vec3 point, glm::vec3 halfExtents, glm::vec3& closest) {
    if (_impl->ObstaclesChanged) _impl->RebakeAll();
    Located at;
    if (!_impl->Locate(point, halfExtents, at)) return false;
    closest = at.Point;
    return true;
}

int RecastNavBackend::GetPolygonCount(const NavMeshSurface& surface) const {
    const Baked* baked = _impl->Find(surface);
    return baked ? baked->Polygons : 0;
}

} // namespace Engine
