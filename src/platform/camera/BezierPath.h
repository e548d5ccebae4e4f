#pragma once
// A path of Bezier segments through control points: points 0, 3, 6, ... are on the path and the two
// points between each pair pull it (cubic segments). A last segment with fewer points is quadratic
// (three points) or straight (two). A looped path closes with a segment from its last points back to
// point 0. GetPoint(t) walks the whole path as t goes from 0 to 1, each segment taking an equal share.
// End behaviour: t wraps around (t - floor(t)) on a looped path and is clamped to [0, 1] otherwise.
// Limitations: t is not proportional to distance along the path; an empty path is the origin and a
// path of one point is that point.
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

class BezierPath {
public:
    BezierPath() = default;
    BezierPath(std::vector<glm::vec3> points, bool looped) : Points(std::move(points)), Looped(looped) {}

    // Number of segments (0 with fewer than two points).
    int GetSegmentCount() const;
    // The point at parameter t (see the end behaviour above).
    glm::vec3 GetPoint(float t) const;
    // The unit direction of travel at t (+z when the path has no length there).
    glm::vec3 GetTangent(float t) const;

    std::vector<glm::vec3> Points;
    bool Looped = false;

private:
    // Control points of one segment (2 to 4 of them) and the parameter inside it.
    int Locate(float t, glm::vec3 (&control)[4], float& u) const;
    glm::vec3 PointAt(int index) const;
};

} // namespace Engine
