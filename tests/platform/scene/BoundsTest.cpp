// Axis-aligned boxes: membership, overlap, growth and transformation.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Bounds.h"
#include "platform/scene/Ray.h"

namespace {

using Engine::Bounds;

TEST(Bounds, ContainsAndIntersectsIncludeTheSurface) {
    // The larger corner comes first here, yet the box still gets a positive size, so the corners
    // may be given in either order: y spans 0 to 1, which makes the centre 0.5 and the size 1.
    const Bounds box = Bounds::FromMinMax({1.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, -1.0f});
    EXPECT_EQ(box.Center, glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(box.GetSize(), glm::vec3(2.0f, 1.0f, 2.0f));
    struct Case {
        glm::vec3 Point;
        bool Inside;
    } points[] = {{{0.0f, 0.5f, 0.0f}, true},
                  {{1.0f, 1.0f, 1.0f}, true},
                  {{1.01f, 0.5f, 0.0f}, false},
                  {{0.0f, -0.01f, 0.0f}, false}};
    for (const Case& c : points) EXPECT_EQ(box.Contains(c.Point), c.Inside);
    EXPECT_TRUE(box.Intersects(Bounds{{2.0f, 0.5f, 0.0f}, glm::vec3(1.0f)})); // touching faces
    // The second value is a half size, so this box starts at x = 2.5 - 1 = 1.5, past the face at x
    // = 1.
    EXPECT_FALSE(box.Intersects(Bounds{{2.5f, 0.5f, 0.0f}, glm::vec3(1.0f)}));
    // Here x and y overlap and only z is apart (3.1 - 2 = 1.1 against 1.0); a gap on one axis is
    // enough to rule out an overlap.
    EXPECT_FALSE(box.Intersects(Bounds{{0.0f, 0.5f, 3.1f}, glm::vec3(1.0f, 1.0f, 2.0f)}));
}

TEST(Bounds, EncapsulateGrowsAndTransformedBoxesEncloseTheCorners) {
    Bounds box{{0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}};
    box.Encapsulate({4.0f, 0.0f, 0.0f});
    // Growing toward x = 4 must leave the opposite face at -1, so the centre has to move as well:
    // it becomes 1.5 with a half size of 2.5.
    EXPECT_EQ(box.GetMin(), glm::vec3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(box.GetMax(), glm::vec3(4.0f, 2.0f, 3.0f));

    const Bounds local{{1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}};
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 0.0f));
    m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // Each call multiplies on the right, so a point is scaled first, then turned, then moved.
    m = glm::scale(m, glm::vec3(2.0f));
    const Bounds world = local.Transformed(m);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign per axis: i = 5 gives +x, -y, +z.
        const glm::vec3 corner =
            local.Center + local.Extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec3 moved = glm::vec3(m * glm::vec4(corner, 1.0f));
        // The small slack absorbs rounding in the rotation, which could leave a corner just
        // outside an exact box.
        EXPECT_TRUE(Bounds({world.Center, world.Extents + glm::vec3(1e-4f)}).Contains(moved)) << i;
    }
    EXPECT_NEAR(world.Extents.x, 6.0f, 1e-4f); // a quarter turn swaps x and z
    EXPECT_NEAR(world.Extents.y, 4.0f, 1e-4f);
    EXPECT_NEAR(world.Extents.z, 2.0f, 1e-4f);
}

TEST(Ray, NormalizesItsDirection) {
    const Engine::Ray ray({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f});
    EXPECT_EQ(ray.Direction, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(ray.GetPoint(2.0f), glm::vec3(1.0f, 0.0f, 2.0f));
    // A zero vector has no length to divide by, so it must stay zero and not turn into NaN.
    EXPECT_EQ(Engine::Ray({}, glm::vec3(0.0f)).Direction, glm::vec3(0.0f));
}

} // namespace
