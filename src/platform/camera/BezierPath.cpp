/*
 * Evaluates a path of Bezier segments at a parameter t, giving a position or a unit direction.
 * Both queries first handle paths too short to have a segment, then let Locate turn t into one
 * segment's control points and a local parameter u, and pick the formula by how many points that
 * segment has. Locate and PointAt rely on those early returns, since an empty path would mean an
 * index modulo zero.
 */
#include "platform/camera/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace Engine {

glm::vec3 BezierPath::PointAt(int index) const {
    // On a looped path the point after the last one is the first.
    const int count = static_cast<int>(Points.size());
    return Points[static_cast<std::size_t>(index % count)];
}

int BezierPath::GetSegmentCount() const {
    if (Points.size() < 2) return 0;
    const int count = static_cast<int>(Points.size()) + (Looped ? 1 : 0);
    // Rounds (count - 1) / 3 up: 4 points give 5 / 3 = 1 segment, 5 points give 6 / 3 = 2, the
    // second being a straight line from point 3 to point 4.
    return (count - 1 + 2) / 3; // each segment advances 3 points; a short last one counts
}

int BezierPath::Locate(float t, glm::vec3 (&control)[4], float& u) const {
    const int segments = GetSegmentCount();
    t = Looped ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
    const float scaled = t * static_cast<float>(segments);
    // At t = 1 scaled equals segments, so the cap picks the last segment with u = 1 instead of one
    // past the end.
    const int segment = std::min(static_cast<int>(scaled), segments - 1);
    u = scaled - static_cast<float>(segment);
    const int total = static_cast<int>(Points.size()) + (Looped ? 1 : 0);
    const int first = segment * 3;
    const int size = std::min(4, total - first);
    for (int i = 0; i < size; ++i) control[i] = PointAt(first + i);
    return size;
}

glm::vec3 BezierPath::GetPoint(float t) const {
    if (Points.empty()) return glm::vec3(0.0f);
    if (GetSegmentCount() == 0) return Points.front();
    glm::vec3 p[4];
    float u = 0.0f;
    const int size = Locate(t, p, u);
    const float v = 1.0f - u;
    switch (size) {
    case 2:
        return v * p[0] + u * p[1];
    case 3:
        return v * v * p[0] + 2.0f * v * u * p[1] + u * u * p[2];
    default:
        return v * v * v * p[0] + 3.0f * v * v * u * p[1] + 3.0f * v * u * u * p[2] + u * u * u * p[3];
    }
}

glm::vec3 BezierPath::GetTangent(float t) const {
    if (GetSegmentCount() == 0) return {0.0f, 0.0f, 1.0f};
    glm::vec3 p[4];
    float u = 0.0f;
    const int size = Locate(t, p, u);
    const float v = 1.0f - u;
    glm::vec3 d;
    switch (size) {
    case 2:
        d = p[1] - p[0];
        break;
    case 3:
        d = 2.0f * v * (p[1] - p[0]) + 2.0f * u * (p[2] - p[1]);
        break;
    default:
        d = 3.0f * v * v * (p[1] - p[0]) + 6.0f * v * u * (p[2] - p[1]) + 3.0f * u * u * (p[3] - p[2]);
        break;
    }
    // Coincident control points give a zero derivative at the ends; the chord still has a direction.
    if (glm::length(d) < 1e-6f) d = p[size - 1] - p[0];
    const float length = glm::length(d);
    return length < 1e-6f ? glm::vec3(0.0f, 0.0f, 1.0f) : d / length;
}

} // namespace Engine
