// The main camera: projections, screen conversions, rays, frustum tests and Camera::Main.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "CameraTestSupport.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Rotation.h"
#include "platform/scene/SceneManager.h"

namespace {

using Engine::Bounds;
using Engine::Camera;

using CameraTestSupport::NearVec;

// Scenes has to stay declared before Scene, whose initialiser calls it. Tests make a new rig for
// each placement so that no camera carries over from the one before.
struct CameraRig {
    Engine::SceneManager Scenes;
    Engine::Scene& Scene = Scenes.CreateScene("Main");
    // The camera lives on an object in Scenes, so the returned reference is good only as long as
    // the rig is. The default viewport is portrait.
    Camera& Make(glm::vec3 position, glm::vec3 euler, float fov = 60.0f, int width = 1080,
                 int height = 1920) {
        Engine::SceneObject& object = Scenes.CreateObject("Camera");
        object.GetTransform().SetPositionAndRotation(position, Engine::Euler(euler));
        Camera& camera = object.AddComponent<Camera>();
        camera.FieldOfView = fov;
        camera.SetViewportSize(width, height);
        return camera;
    }
};

struct Placement {
    const char* Name;
    glm::vec3 Position;
    glm::vec3 Euler;
    float Fov;
    int Width, Height;
};

// The turned and rolled poses expose mistakes in axis order or sign that cancel out for a camera
// at the origin.
const Placement kPlacements[] = {
    {"at the origin", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 60.0f, 1080, 1920},
    {"tilted down over the wall", {0.0f, 12.0f, -8.0f}, {35.0f, 0.0f, 0.0f}, 50.0f, 1080, 1920},
    {"turned and rolled, landscape", {3.0f, -2.0f, 7.0f}, {10.0f, 120.0f, 15.0f}, 75.0f, 1920, 1080},
};

TEST(CameraConversions, ScreenToWorldAndBackRoundTrips) {
    // x and y are pixels and z is a depth. The point with y = 1900 lies below the 1080 pixel high
    // landscape viewport, so the conversions must also hold off screen.
    const glm::vec3 screens[] = {
        {0.0f, 0.0f, 1.0f}, {540.0f, 960.0f, 10.0f}, {1000.0f, 100.0f, 3.5f}, {1.0f, 1900.0f, 250.0f}};
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.Name);
        CameraRig rig;
        Camera& camera = rig.Make(p.Position, p.Euler, p.Fov, p.Width, p.Height);
        for (const glm::vec3& screen : screens) {
            const glm::vec3 world = camera.ScreenToWorldPoint(screen);
            // The allowance grows with depth because float error does: 0.003 at depth 1, about 0.5
            // at depth 250.
            EXPECT_THAT(camera.WorldToScreenPoint(world), NearVec(screen, 2e-3f * screen.z + 1e-3f));
            // z is the distance along the camera's forward axis.
            const Engine::Transform& t = camera.GetTransform();
            EXPECT_NEAR(glm::dot(world - t.GetPosition(), t.Forward()), screen.z, 1e-3f * screen.z);
        }
    }
}

TEST(CameraConversions, ScreenPointsAgreeWithTheProjectionMatrix) {
    // The renderer draws with the matrices, picking uses the conversions: they must agree.
    const glm::vec3 worlds[] = {{0.5f, 1.0f, 9.0f}, {-3.0f, 2.0f, 20.0f}, {4.0f, -6.0f, 14.0f}};
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.Name);
        CameraRig rig;
        Camera& camera = rig.Make(p.Position, p.Euler, p.Fov, p.Width, p.Height);
        for (const glm::vec3& local : worlds) {
            const glm::vec3 world = camera.GetTransform().TransformPoint(local); // in front of the camera
            const glm::vec4 clip = camera.GetViewProjectionMatrix() * glm::vec4(world, 1.0f);
            // The perspective divide brings visible points into -1 to 1; the expectations below
            // scale that range to pixels by hand.
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.x, (ndc.x * 0.5f + 0.5f) * p.Width, 0.05f);
            EXPECT_NEAR(screen.y, (0.5f - ndc.y * 0.5f) * p.Height, 0.05f); // pixels grow downwards
            // For a perspective projection clip.w is the view depth, the same quantity that the
            // conversions return as z.
            EXPECT_NEAR(screen.z, clip.w, 1e-3f);
        }
    }
}

TEST(CameraConversions, PixelsStartTopLeftWithYDown) {
    CameraRig rig;
    // The aspect is 1000 / 2000 = 0.5, so halfWidth below comes to 5 units at depth 10.
    Camera& camera = rig.Make({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 90.0f, 1000, 2000);
    // With a 90 degree vertical field of view, the top edge at depth 10 is 10 units up.
    const float halfWidth = 10.0f * camera.GetAspect();
    // A point on the forward axis lands in the middle of the viewport, and z keeps the depth of
    // 10.
    EXPECT_THAT(camera.WorldToScreenPoint({0.0f, 0.0f, 10.0f}),
                NearVec(glm::vec3(500.0f, 1000.0f, 10.0f), 1e-3f));
    // The top left corner of the view at that depth is pixel (0,0); the opposite corner, next, is
    // the full viewport size.
    EXPECT_THAT(camera.WorldToScreenPoint({-halfWidth, 10.0f, 10.0f}),
                NearVec(glm::vec3(0.0f, 0.0f, 10.0f), 1e-2f));
    EXPECT_THAT(camera.WorldToScreenPoint({halfWidth, -10.0f, 10.0f}),
                NearVec(glm::vec3(1000.0f, 2000.0f, 10.0f), 1e-2f));
    // A pointer near the top of the window casts a ray that goes up.
    EXPECT_GT(camera.ScreenPointToRay({500.0f, 100.0f}).Direction.y, 0.5f);
    // Only the sign of z tells a point behind the camera from one in front, so callers have to
    // look at it before using x and y.
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 0.0f, -5.0f}).z, 0.0f); // behind
}

TEST(CameraConversions, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.Name);
        CameraRig rig;
        Camera& camera = rig.Make(p.Position, p.Euler, p.Fov, p.Width, p.Height);
        const Engine::Transform& t = camera.GetTransform();
        const Engine::Ray center = camera.ScreenPointToRay({p.Width * 0.5f, p.Height * 0.5f});
        EXPECT_THAT(center.Direction, NearVec(t.Forward(), 1e-5f));
        // Along the central ray, distance and depth are the same, which is why the near plane
        // distance can be applied directly to Forward. It would not hold for an off-centre pixel.
        EXPECT_THAT(center.Origin, NearVec(t.GetPosition() + t.Forward() * camera.NearClipPlane, 1e-4f));
        // Off centre on both axes and by different amounts, so swapped or mirrored axes would
        // show.
        const glm::vec2 pixel(p.Width * 0.2f, p.Height * 0.9f);
        const Engine::Ray ray = camera.ScreenPointToRay(pixel);
        EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
        const glm::vec3 far = camera.ScreenToWorldPoint({pixel, 40.0f});
        // Projects the far point onto the ray and takes the ray's point at that distance. The two
        // coincide only if the ray passes through the far point, and the dot product is a distance
        // only because Direction has unit length.
        const glm::vec3 along = ray.GetPoint(glm::dot(far - ray.Origin, ray.Direction));
        EXPECT_THAT(along, NearVec(far, 1e-3f));
    }
}

struct VisibilityCase {
    const char* Name;
    Bounds Box; // in the camera's own space (camera at the origin looking along +z)
    bool Visible;
};

TEST(CameraFrustum, BoxesInsideOrCrossingAreVisibleOthersAreNot) {
    // The second member of a box is its half size. At 60 degrees and a square viewport the view
    // reaches 10 * tan(30) = 5.77 to each side at depth 10, so the box from -11 to -5 crosses the
    // left edge while the one from 29 to 31 is well outside.
    const VisibilityCase cases[] = {
        {"straight ahead", {{0.0f, 0.0f, 10.0f}, glm::vec3(0.5f)}, true},
        {"behind", {{0.0f, 0.0f, -10.0f}, glm::vec3(0.5f)}, false},
        {"past the far plane", {{0.0f, 0.0f, 120.0f}, glm::vec3(0.5f)}, false},
        {"reaching back from past the far plane", {{0.0f, 0.0f, 120.0f}, glm::vec3(21.0f)}, true},
        {"between the camera and the near plane", {{0.0f, 0.0f, 0.1f}, glm::vec3(0.05f)}, false},
        {"far off to the right", {{30.0f, 0.0f, 10.0f}, glm::vec3(1.0f)}, false},
        {"straddling the left edge", {{-8.0f, 0.0f, 10.0f}, glm::vec3(3.0f, 1.0f, 1.0f)}, true},
        {"above the top", {{0.0f, 15.0f, 10.0f}, glm::vec3(1.0f)}, false},
        {"around the camera", {{0.0f, 0.0f, 0.0f}, glm::vec3(50.0f)}, true},
    };
    for (const Placement& p : kPlacements) {
        CameraRig rig;
        Camera& camera = rig.Make(p.Position, p.Euler, 60.0f, 1000, 1000);
        // The two boxes centred at depth 120 depend on this value: a half size of 21 reaches back
        // to 99, just inside, while 0.5 stays beyond.
        camera.FarClipPlane = 100.0f;
        // Carries the camera-space boxes into the world, so the same verdicts must come out for
        // every placement.
        const glm::mat4 cameraToWorld = camera.GetTransform().GetLocalToWorldMatrix();
        for (const VisibilityCase& c : cases) {
            SCOPED_TRACE(std::string(p.Name) + ": " + c.Name);
            // Rotated boxes get looser, so the cases keep clear margins.
            EXPECT_EQ(camera.IsVisible(c.Box.Transformed(cameraToWorld)), c.Visible);
        }
        // Single points are tested too: one at depth 50 is inside, one a unit behind the camera is
        // not.
        EXPECT_TRUE(camera.IsVisible(camera.GetTransform().TransformPoint({0.0f, 0.0f, 50.0f})));
        EXPECT_FALSE(camera.IsVisible(camera.GetTransform().TransformPoint({0.0f, 0.0f, -1.0f})));
    }
}

TEST(CameraMain, PrefersTheTaggedCameraAndFallsBackToAnyEnabledOne) {
    // The steps below build on one another, so their order matters. The first expectation also
    // needs every camera made by other tests to be gone by now.
    CameraRig rig;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& plain = rig.Make({}, {});
    EXPECT_EQ(Camera::Main(), &plain);
    Camera& tagged = rig.Make({}, {});
    tagged.GetSceneObject().SetTag(Camera::kMainCameraTag);
    // Both cameras are enabled here, so the tag alone decides.
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.enabled = false;
    EXPECT_EQ(Camera::Main(), &plain);
    // An inactive object rules its camera out just as a cleared enabled flag does.
    plain.GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again before it is destroyed, so that the null below is due to the destruction and
    // not to the flag. The plain camera is still inactive and cannot step in.
    tagged.enabled = true;
    Engine::DestroyImmediate(tagged.GetSceneObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
