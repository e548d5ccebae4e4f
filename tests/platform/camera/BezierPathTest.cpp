// Sampling Bezier paths: anchors, segment shapes and the end behaviour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CameraTestSupport.h"
#include "platform/camera/BezierPath.h"

namespace {

using Engine::BezierPath;

using CameraTestSupport::NearVec;

// Two cubic segments: an arch from (0,0,0) to (3,0,0), then another to (6,0,0).
const std::vector<glm::vec3> kArches = {{0, 0, 0},  {0, 2, 0},  {3, 2, 0}, {3, 0, 0},
                                        {3, -2, 0}, {6, -2, 0}, {6, 0, 0}};

// T goes to GetPoint unaltered, so a row may use values outside 0 to 1 to pin down clamping and
// wrapping.
struct SampleCase {
    const char* Name;
    std::vector<glm::vec3> Points;
    bool Looped;
    float T;
    glm::vec3 Expected;
};

TEST(BezierPath, SamplesAnchorsCurvesAndEnds) {
    // Six points and no repeat of the first: the second segment has the anchor (0,1,0) and two
    // control points, and closing the loop supplies (0,0,0) as its end. Its midpoint is (0,1) +
    // 3(0,2) + 3(-1,2) + (0,0) over 8, which is (-0.375, 1.625).
    const std::vector<glm::vec3> loop = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}, {-1, 2, 0}};
    // Each segment takes an equal share of T. With two segments, 0.25 is halfway through the first
    // and 0.75 halfway through the second, whatever their lengths. The last three points of the
    // quadratic row include the shared anchor, giving (0 + 2*2 + 4) / 4 = 2 for y.
    const SampleCase cases[] = {
        {"open start", kArches, false, 0.0f, {0, 0, 0}},
        {"open end", kArches, false, 1.0f, {6, 0, 0}},
        {"open middle anchor", kArches, false, 0.5f, {3, 0, 0}},
        {"cubic midpoint", kArches, false, 0.25f, {1.5f, 1.5f, 0}},
        {"open clamps below", kArches, false, -0.5f, {0, 0, 0}},
        {"open clamps above", kArches, false, 1.75f, {6, 0, 0}},
        {"looped end is the start", loop, true, 1.0f, {0, 0, 0}},
        {"looped wraps above", loop, true, 1.25f, {0.75f, 0.5f, 0}},
        {"looped wraps below", loop, true, -0.25f, {-0.375f, 1.625f, 0}},
        {"looped middle anchor", loop, true, 0.5f, {0, 1, 0}},
        {"looped closing segment midpoint", loop, true, 0.75f, {-0.375f, 1.625f, 0}},
        {"straight two-point path", {{1, 1, 1}, {3, 1, 1}}, false, 0.25f, {1.5f, 1, 1}},
        {"quadratic last segment",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 2, 0}, {3, 4, 0}},
         false,
         0.75f,
         {3, 2, 0}},
        {"one point", {{2, 2, 2}}, false, 0.6f, {2, 2, 2}},
        {"no points", {}, true, 0.6f, {0, 0, 0}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const BezierPath path(c.Points, c.Looped);
        EXPECT_THAT(path.GetPoint(c.T), NearVec(c.Expected, 1e-5f));
    }
}

TEST(BezierPath, SegmentCountsFollowTheLoopedClosure) {
    EXPECT_EQ(BezierPath(kArches, false).GetSegmentCount(), 2);
    EXPECT_EQ(BezierPath(kArches, true).GetSegmentCount(), 3); // closing: 6,0,0 back to the start
    // The two trailing points become the control points of a single cubic that returns to the
    // first point.
    EXPECT_EQ(BezierPath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true).GetSegmentCount(), 1);
    // Looping a lone point adds no closing segment.
    EXPECT_EQ(BezierPath({{0, 0, 0}}, true).GetSegmentCount(), 0);
}

TEST(BezierPath, TangentsPointAlongTheWayOfTravel) {
    const BezierPath path(kArches, false);
    EXPECT_THAT(path.GetTangent(0.0f), NearVec(glm::vec3(0, 1, 0), 1e-5f));
    // Halfway along the arch the derivative follows P3 + P2 - P1 - P0 = (6,0,0), which normalises
    // to +x.
    EXPECT_THAT(path.GetTangent(0.25f), NearVec(glm::vec3(1, 0, 0), 1e-5f));
    EXPECT_THAT(path.GetTangent(1.0f), NearVec(glm::vec3(0, 1, 0), 1e-5f));
    // Control points on the anchors: the derivative vanishes there, the chord gives the direction.
    const BezierPath flat({{0, 0, 0}, {0, 0, 0}, {0, 0, 4}, {0, 0, 4}}, false);
    EXPECT_THAT(flat.GetTangent(0.0f), NearVec(glm::vec3(0, 0, 1), 1e-5f));
    // The path is continuous across a segment joint.
    EXPECT_THAT(path.GetPoint(0.4999f), NearVec(path.GetPoint(0.5001f), 1e-2f));
}

} // namespace
