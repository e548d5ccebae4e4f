/*
 * Measures the gap between two boxes, spheres or capsules placed in the world. ShapeGap first
 * tries the bounding spheres, then puts the pair in a fixed order so that each mix of shapes needs
 * one case, and passes it to the matching helper. The point and segment helpers return squared
 * distances; ShapeGap takes the root and subtracts the radii, treating a sphere as a thick point
 * and a capsule as a thick segment. The helpers rely on the unit axes and segment ends that
 * WorldShape::Make works out.
 */
#include "platform/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/gtc/quaternion.hpp>

namespace Engine {
namespace {

// Squared distance from a point to a segment.
float PointSegmentDistance2(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Position of the closest point along the segment, from 0 at a to 1 at b. A segment of no
    // length would divide by zero, so it counts as the point a.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Squared distance between two segments (closest points of both, clamped to the segments).
float SegmentSegmentDistance2(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    constexpr float eps = 1e-12f;
    float s = 0.0f;
    float t = 0.0f;
    // Both segments are as good as points, so the distance between their starts is the answer.
    if (a <= eps && e <= eps) return glm::dot(r, r);
    if (a <= eps) {
        // Only the first segment is a point, so it is projected onto the second.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Closest position on the first line. For parallel lines denom is about zero and many
            // positions are equally close, so 0 is taken and t follows from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The closest point of the second line lies beyond one end, so t is held at that end
            // and s is worked out again for it. For (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), s is 0.25
            // and t is -0.5; t becomes 0, s stays 0.25, and the squared distance is 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

// Squared distance from a point in a box's own frame to the box.
float PointBoxDistance2(glm::vec3 local, glm::vec3 half) {
    // An axis on which the point lies within the box adds nothing, so a point inside gives 0. With
    // half extents of 1, (3, 0, 1) leaves (2, 0, 0) and gives 4.
    const glm::vec3 outside = glm::max(glm::abs(local) - half, glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

// A world point in a box's own frame.
glm::vec3 ToBoxFrame(const WorldShape& box, glm::vec3 point) {
    // The basis is a pure rotation, so its transpose is its inverse.
    return glm::transpose(box.Basis) * (point - box.Center);
}

// Squared distance from a segment to a box: the distance to a convex set along a line is convex, so a
// golden-section search over the segment finds its smallest value.
float SegmentBoxDistance2(const WorldShape& box, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 la = ToBoxFrame(box, a);
    const glm::vec3 lb = ToBoxFrame(box, b);
    const auto at = [&](float t) { return PointBoxDistance2(la + (lb - la) * t, box.HalfExtents); };
    // The golden ratio lets one of the two probes be reused after each cut, so a pass costs a
    // single new distance.
    constexpr float ratio = 0.61803398875f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    // Twenty passes shrink the range to about 0.00007 of the segment. A probe at zero ends the
    // search early, since no distance is smaller.
    for (int i = 0; i < 20 && f1 > 0.0f && f2 > 0.0f; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = at(x2);
        }
    }
    // The search only closes in on the ends without reaching them, so both are measured as well.
    return std::min({f1, f2, at(0.0f), at(1.0f)});
}

// Separating-axis gap of two boxes: the widest gap along any of the 15 axes (negative when they
// overlap on every axis).
float BoxesGap(const WorldShape& a, const WorldShape& b) {
    const glm::vec3& ea = a.HalfExtents;
    const glm::vec3& eb = b.HalfExtents;
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The cosine between axis i of a and axis j of b, which turns everything below into
            // sums in a's frame.
            r[i][j] = glm::dot(a.Basis[i], b.Basis[j]);
            absR[i][j] = std::abs(r[i][j]);
        }
    }
    const glm::vec3 d = b.Center - a.Center;
    const glm::vec3 t(glm::dot(d, a.Basis[0]), glm::dot(d, a.Basis[1]), glm::dot(d, a.Basis[2]));
    float gap = -std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        // Half the length of b's shadow on a's axis i. What is left of the centre distance after
        // both half shadows is the gap on that axis.
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        gap = std::max(gap, std::abs(t[i]) - ea[i] - rb);
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        gap = std::max(gap, std::abs(proj) - ra - eb[j]);
    }
    // Edge–edge axes, each scaled to unit length; nearly parallel edges add nothing new.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // Length of the cross product of two unit axes: a cosine of 0.6 gives 0.8. The max
            // keeps rounding slightly above 1 from producing the root of a negative number.
            const float length = std::sqrt(std::max(0.0f, 1.0f - r[i][j] * r[i][j]));
            if (length < 1e-4f) continue;
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cross product is perpendicular to edge i, so only a's other two extents cast a
            // shadow on it.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            gap = std::max(gap, (std::abs(proj) - ra - rb) / length);
        }
    }
    return gap;
}

// The radius of a sphere around the shape's centre that holds it.
float BoundingRadius(const WorldShape& s) {
    switch (s.Shape) {
    case ColliderShape::Box:
        return glm::length(s.HalfExtents);
    case ColliderShape::Sphere:
        return s.Radius;
    case ColliderShape::Capsule:
        return 0.5f * glm::length(s.SegmentB - s.SegmentA) + s.Radius;
    }
    return 0.0f;
}

} // namespace

WorldShape WorldShape::Make(ColliderShape shape, glm::vec3 center, glm::quat rotation, glm::vec3 halfExtents,
                            float radius, float halfHeight, CapsuleDirection axis) {
    WorldShape out;
    out.Shape = shape;
    out.Center = center;
    // A quaternion that is not of unit length would not give a pure rotation, which ToBoxFrame and
    // BoxesGap depend on.
    out.Basis = glm::mat3_cast(glm::normalize(rotation));
    out.HalfExtents = halfExtents;
    out.Radius = radius;
    // The axis value is used as a column index. For a box or a sphere both segment ends fall on
    // the centre.
    const glm::vec3 along = out.Basis[static_cast<int>(axis)] * (shape == ColliderShape::Capsule ? halfHeight : 0.0f);
    out.SegmentA = center - along;
    out.SegmentB = center + along;
    return out;
}

WorldShape WorldShape::From(const ColliderGeometry& g) {
    return Make(g.Shape, g.Position, g.Rotation, g.HalfExtents, g.Radius, g.HalfHeight, g.Axis);
}

float ShapeGap(const WorldShape& first, const WorldShape& second, float limit) {
    // The bounding spheres hold the shapes, so this cannot exceed the true gap. Centres 10 apart
    // with radii 1 and 2 give 7, which settles any limit below 7.
    const float outer = glm::length(first.Center - second.Center) - BoundingRadius(first) - BoundingRadius(second);
    if (outer > limit) return outer;
    const WorldShape* a = &first;
    const WorldShape* b = &second;
    // Order the pair as box, then sphere, then capsule.
    const auto rank = [](ColliderShape s) { return s == ColliderShape::Box ? 0 : s == ColliderShape::Sphere ? 1 : 2; };
    if (rank(a->Shape) > rank(b->Shape)) std::swap(a, b);
    switch (a->Shape) {
    case ColliderShape::Box:
        switch (b->Shape) {
        case ColliderShape::Box:
            return BoxesGap(*a, *b);
        case ColliderShape::Sphere:
            // A sphere centre inside the box has distance 0, so the result goes no lower than
            // minus the radius, however deep it sits.
            return std::sqrt(PointBoxDistance2(ToBoxFrame(*a, b->Center), a->HalfExtents)) - b->Radius;
        case ColliderShape::Capsule:
            return std::sqrt(SegmentBoxDistance2(*a, b->SegmentA, b->SegmentB)) - b->Radius;
        }
        break;
    case ColliderShape::Sphere:
        if (b->Shape == ColliderShape::Sphere) return glm::length(a->Center - b->Center) - a->Radius - b->Radius;
        return std::sqrt(PointSegmentDistance2(a->Center, b->SegmentA, b->SegmentB)) - a->Radius - b->Radius;
    case ColliderShape::Capsule:
        return std::sqrt(SegmentSegmentDistance2(a->SegmentA, a->SegmentB, b->SegmentA, b->SegmentB)) - a->Radius -
               b->Radius;
    }
    // Reached only by a shape value outside the enum, and reported as apart.
    return limit + 1.0f;
}

} // namespace Engine
