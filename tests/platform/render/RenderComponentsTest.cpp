// The scene side of rendering, headless: mesh bounds and visibility, trail recording, and the
// rendering types as content.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Registration.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Rotation.h"

namespace {

using Engine::PrimitiveType;
using RenderTest::World;

// Sets up small scenes in a World, runs the engine code on them without a window, and compares the
// results with values worked out by hand. The mesh tests place one object per case and ask its
// renderer for bounds or visibility. The trail tests drive a TrailRig frame by frame, since points
// are recorded and expire as its Loop ticks. The content test loads templates from the test data
// folder and inspects the objects made from them.
MATCHER_P2(NearPosition, expected, tolerance, "") {
    // Both sides are cut to vec3, so a vec4 colour is matched on red, green and blue. A tolerance
    // of 0 asks for an exact match.
    return glm::length(glm::vec3(arg) - glm::vec3(expected)) <= tolerance;
}

TEST(MeshRendererBounds, FollowTheObjectsWorldPlacement) {
    struct Case {
        const char* Name;
        PrimitiveType Mesh;
        glm::vec3 Position, Euler, Scale;
        glm::vec3 ParentScale;
        glm::vec3 Center, Extents;
    };
    // A unit box rolled by 45 degrees reaches 0.5 * cos 45 + 0.5 * sin 45 = 0.707 along x and y,
    // which is the square root of 0.5.
    const float d = std::sqrt(0.5f);
    // The expected boxes are axis-aligned in world space. The quarter turn about y swaps the half
    // sizes of x and z, so (1, 0.5, 0.5) becomes (0.5, 0.5, 1). The parent's scale of 3 acts on
    // the child's offset as well as its size: x = 1 moves to 3 and the radius 0.5 grows to 1.5.
    const Case cases[] = {
        {"moved and stretched box",
         PrimitiveType::Box,
         {1, 2, 3},
         {0, 0, 0},
         {2, 1, 1},
         {1, 1, 1},
         {1, 2, 3},
         {1, 0.5f, 0.5f}},
        {"stretched box turned a quarter",
         PrimitiveType::Box,
         {0, 0, 0},
         {0, 90, 0},
         {2, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {0.5f, 0.5f, 1}},
        {"box rolled 45 degrees",
         PrimitiveType::Box,
         {0, 0, 0},
         {0, 0, 45},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {d, d, 0.5f}},
        {"cylinder",
         PrimitiveType::Cylinder,
         {0, -1, 0},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, -1, 0},
         {0.5f, 1, 0.5f}},
        {"sphere under a scaled parent",
         PrimitiveType::Sphere,
         {1, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {3, 3, 3},
         {3, 0, 0},
         {1.5f, 1.5f, 1.5f}},
        {"plane lying flat",
         PrimitiveType::Plane,
         {0, 0, 0},
         {0, 0, 0},
         {0.1f, 1, 0.1f},
         {1, 1, 1},
         {0, 0, 0},
         {0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        Engine::SceneObject& parent = world.Scenes.CreateObject("Parent");
        parent.GetTransform().SetLocalScale(c.ParentScale);
        Engine::SceneObject& object = world.Scenes.CreateObject("Mesh", &parent);
        // The setters are the local ones, so in the case with a scaled parent these values still
        // have to pass through the parent's transform to reach the world.
        object.GetTransform().SetLocalPosition(c.Position);
        object.GetTransform().SetLocalEulerAngles(c.Euler);
        object.GetTransform().SetLocalScale(c.Scale);
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer.Mesh = c.Mesh;
        const Engine::Bounds bounds = renderer.GetBounds();
        EXPECT_THAT(bounds.Center, NearPosition(c.Center, 1e-4f));
        EXPECT_THAT(bounds.Extents, NearPosition(c.Extents, 1e-4f));
    }
}

TEST(MeshRendererVisibility, IsAFrustumTestThroughTheMainCamera) {
    struct Case {
        const char* Name;
        glm::vec3 Position;
        bool Enabled, Active;
        bool Visible;
    };
    // Positions are relative to World's camera at the origin, which looks along +z. The box poking
    // in spans x from -2.5 to -1.5, so its extent and not just its centre has to count. The last
    // two cases repeat the visible position, leaving the switch as the only possible reason for a
    // different answer.
    const Case cases[] = {
        {"in front", {0, 0, 5}, true, true, true},
        {"poking in from the left edge", {-2.0f, 0, 5}, true, true, true},
        {"well off to the side", {-20, 0, 5}, true, true, false},
        {"behind the camera", {0, 0, -5}, true, true, false},
        {"beyond the far plane", {0, 0, 1200}, true, true, false},
        {"in front but switched off", {0, 0, 5}, false, true, false},
        {"in front on an inactive object", {0, 0, 5}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        auto& renderer = world.MakeMesh("Box", PrimitiveType::Box, c.Position, glm::vec4(1));
        renderer.enabled = c.Enabled;
        renderer.GetSceneObject().SetActive(c.Active);
        EXPECT_EQ(renderer.IsVisible(), c.Visible);
    }
    World world;
    auto& renderer = world.MakeMesh("Box", PrimitiveType::Box, {0, 0, 5}, glm::vec4(1));
    // The box stands where the first case found it visible, so only the missing camera can change
    // the result.
    world.Camera->enabled = false;
    EXPECT_FALSE(renderer.IsVisible()) << "no main camera sees nothing";
}

// A trail on an object that the test moves before each frame.
struct TrailRig {
    World Stage;
    // Built from Stage.Scenes, so it must stay declared after Stage: members are initialised in
    // declaration order.
    Engine::Loop Loop{Stage.Scenes};
    Engine::TrailRenderer* Trail = nullptr;

    TrailRig() {
        Engine::SceneObject& object = Stage.Scenes.CreateObject("Arrow");
        Trail = &object.AddComponent<Engine::TrailRenderer>();
    }
    void Step(glm::vec3 position) {
        // The move comes before the tick, so the frame that runs records the new position.
        Trail->GetTransform().SetPosition(position);
        Loop.Tick();
    }
};

TEST(TrailRenderer, KeepsThePositionsOfTheLastTimeSeconds) {
    TrailRig rig;
    rig.Trail->Time = 0.04f; // frames of 1/60 s: ages 0, 1/60 and 2/60 stay, 3/60 goes
    rig.Trail->MinVertexDistance = 0.0f;
    for (int frame = 0; frame < 10; ++frame) rig.Step({static_cast<float>(frame), 0, 0});
    ASSERT_EQ(rig.Trail->GetPointCount(), 3);
    // Point 0 is the oldest. Of the frames 0 to 9, the last three survive, at x = 7, 8 and 9.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.Trail->GetPoint(i).Position.x, 7.0f + static_cast<float>(i));
    EXPECT_LT(rig.Trail->GetPoint(0).Time, rig.Trail->GetPoint(2).Time);

    // Not emitting: nothing new, and the old points run out.
    rig.Trail->Emitting = false;
    // This tick ages the point at x = 7 to 3/60 s = 0.05, past the limit of 0.04, and adds none at
    // x = 20. The points at 8 and 9 remain.
    rig.Step({20, 0, 0});
    EXPECT_EQ(rig.Trail->GetPointCount(), 2);
    EXPECT_EQ(rig.Trail->GetPoint(1).Position.x, 9.0f);
    // The newest point, at x = 9, was 1/60 s old after the step above. Three more frames bring it
    // to 4/60 s = 0.067, so it has expired as well.
    for (int frame = 0; frame < 3; ++frame) rig.Step({20, 0, 0});
    EXPECT_EQ(rig.Trail->GetPointCount(), 0);
}

TEST(TrailRenderer, AddsAPointOnlyAfterMovingTheMinimumDistance) {
    TrailRig rig;
    rig.Trail->Time = 10.0f;
    rig.Trail->MinVertexDistance = 0.1f;
    // The distance is measured from the last recorded point, not from the previous frame. After
    // 0.12, the positions 0.16 and 0.20 are too close and 0.24 is far enough; the run ends at
    // 0.32, only 0.08 further on.
    for (int frame = 0; frame < 9; ++frame) rig.Step({0.04f * static_cast<float>(frame), 0, 0});
    // Recorded at x = 0, 0.12, 0.24: each at least 0.1 from the one before.
    ASSERT_EQ(rig.Trail->GetPointCount(), 3);
    for (int i = 1; i < rig.Trail->GetPointCount(); ++i) {
        EXPECT_GE(glm::distance(rig.Trail->GetPoint(i).Position, rig.Trail->GetPoint(i - 1).Position), 0.1f);
    }
}

TEST(TrailRenderer, GrowsPastItsFirstRingAndForgetsItsPointsWhenSwitchedOff) {
    TrailRig rig;
    rig.Trail->Time = 100.0f;
    rig.Trail->MinVertexDistance = 0.0f;
    // Fifty frames last under a second, so with Time at 100 nothing expires and the count shows
    // whether growing lost a point. The loop below checks that the order survived too.
    for (int frame = 0; frame < 50; ++frame) rig.Step({0, static_cast<float>(frame), 0});
    ASSERT_EQ(rig.Trail->GetPointCount(), 50);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(rig.Trail->GetPoint(i).Position.y, static_cast<float>(i));

    // The count is read before another tick, so switching off has to clear the points at once.
    rig.Trail->enabled = false;
    EXPECT_EQ(rig.Trail->GetPointCount(), 0);
    rig.Step({5, 5, 5});
    EXPECT_EQ(rig.Trail->GetPointCount(), 0) << "a switched-off trail records nothing";
    rig.Trail->enabled = true;
    rig.Step({6, 6, 6});
    // Exactly one point shows that neither the earlier fifty nor the position visited while
    // switched off came back.
    ASSERT_EQ(rig.Trail->GetPointCount(), 1);
    EXPECT_THAT(rig.Trail->GetPoint(0).Position, NearPosition(glm::vec3(6, 6, 6), 0.0f));
}

TEST(TrailRenderer, NarrowsAndFadesFromStartToEndAndBoundsItsRibbon) {
    TrailRig rig;
    Engine::TrailRenderer& trail = *rig.Trail;
    trail.StartWidth = 0.4f;
    trail.EndWidth = 0.1f;
    trail.StartColor = {1, 1, 0, 1};
    trail.EndColor = {1, 0, 0, 0};
    trail.Material = std::make_shared<Engine::Material>(glm::vec4(0.5f, 1, 1, 1));
    EXPECT_FLOAT_EQ(trail.GetWidthAt(0.0f), 0.4f);
    // Halfway, the width is 0.4 + (0.1 - 0.4) * 0.5 = 0.25. The 2.0 in the next check lies past
    // the end and is held at EndWidth.
    EXPECT_FLOAT_EQ(trail.GetWidthAt(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(trail.GetWidthAt(2.0f), 0.1f);
    EXPECT_THAT(trail.GetColorAt(0.0f), NearPosition(glm::vec4(0.5f, 1, 0, 1), 1e-6f));
    // The blend of the two colours is multiplied by the material's: (1, 0.5, 0, 0.5) times (0.5,
    // 1, 1, 1) gives (0.5, 0.5, 0, 0.5).
    EXPECT_THAT(trail.GetColorAt(0.5f), NearPosition(glm::vec4(0.5f, 0.5f, 0, 0.5f), 1e-6f));

    trail.Time = 10.0f;
    trail.MinVertexDistance = 0.0f;
    rig.Step({-2, 0, 0});
    rig.Step({3, 1, 0});
    trail.GetTransform().SetPosition({0, 4, 0}); // not recorded yet: the bounds still reach it
    const Engine::Bounds bounds = trail.GetBounds();
    // The points (-2, 0, 0) and (3, 1, 0) and the current place (0, 4, 0) are padded on every side
    // by half the larger width, 0.4 / 2 = 0.2. That gives -2.2 and 3.2 in x, and 4.2 at the top.
    EXPECT_THAT(bounds.GetMin(), NearPosition(glm::vec3(-2.2f, -0.2f, -0.2f), 1e-5f));
    EXPECT_THAT(bounds.GetMax(), NearPosition(glm::vec3(3.2f, 4.2f, 0.2f), 1e-5f));
}

TEST(RenderContent, MaterialsAndRenderersAreReadFromContentAndShared) {
    Engine::ComponentRegistry registry;
    Engine::RegisterRenderTypes(registry);
    // The path is joined from adjacent string literals, so RAMPART_SOURCE_DIR must be defined as a
    // quoted string.
    Engine::ContentDatabase content(RAMPART_SOURCE_DIR "/tests/platform/render/data", registry);
    World world;
    Engine::ContentErrors errors;
    const auto ball = content.LoadTemplate("templates/red_ball", errors);
    ASSERT_NE(ball, nullptr) << errors.Format();
    Engine::SceneObject* first = Engine::Instantiate(world.Scenes, *ball);
    Engine::SceneObject* second = Engine::Instantiate(world.Scenes, *ball);
    ASSERT_TRUE(first && second);

    const auto* mesh = first->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Mesh, PrimitiveType::Sphere);
    ASSERT_NE(mesh->Material, nullptr);
    EXPECT_EQ(mesh->Material->Color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(mesh->Material->GetAddress(), "materials/red");
    // Comparing the two pointers proves that both objects hold the same material, not equal
    // copies.
    EXPECT_EQ(second->GetComponent<Engine::MeshRenderer>()->Material, mesh->Material)
        << "one material, shared";

    const auto* trail = first->Find("Trail")->GetComponent<Engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->Time, 0.25f);
    EXPECT_FLOAT_EQ(trail->StartWidth, 0.5f);
    // The expected value comes from a default-constructed trail, so this check follows the default
    // if it is changed.
    EXPECT_FLOAT_EQ(trail->EndWidth, Engine::TrailRenderer().EndWidth) << "absent fields keep the defaults";
    EXPECT_THAT(trail->GetColorAt(0.0f), NearPosition(glm::vec4(0.2f, 0.4f, 0.6f, 0.5f), 1e-6f));
    const auto* light = first->Find("Sun")->GetComponent<Engine::DirectionalLight>();
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->Intensity, 1.5f);

    // A separate list keeps the messages of this failing load apart from those of the good one.
    // The text must name both the rejected value and the field it was given for.
    Engine::ContentErrors bad;
    EXPECT_EQ(content.LoadTemplate("templates/bad_mesh", bad), nullptr);
    EXPECT_THAT(bad.Format(), testing::HasSubstr("Teapot"));
    EXPECT_THAT(bad.Format(), testing::HasSubstr("Mesh"));
}

} // namespace
