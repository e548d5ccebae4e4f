// Gathering a frame without GL: culling, mesh grouping and order, trails, particles, and the UI's
// draw order, hiding rules, alpha, fills and world-space billboards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "RenderTestSupport.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/DrawList.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Rotation.h"
#include "platform/ui/CanvasGroup.h"

namespace {

using Engine::DrawList;
using Engine::PrimitiveType;
using Engine::ViewParams;
using RenderTest::World;

// Compares by distance, not per component, so the tolerance is the radius of a ball around the
// expected point. Both sides are converted to vec3 first.
MATCHER_P2(NearVec, expected, tolerance, "") {
    return glm::length(glm::vec3(arg) - glm::vec3(expected)) <= tolerance;
}

// Gathers into a fresh list, so nothing is carried over from an earlier call. Without the camera
// the view is made from a null pointer, which is how the tests ask for a frame that has no camera.
DrawList Gather(const World& world, bool withCamera = true) {
    DrawList list;
    list.Gather(
        world.Scenes,
        ViewParams::Make(withCamera ? world.Camera : nullptr, RenderTest::kWidth, RenderTest::kHeight),
        nullptr);
    return list;
}

// The test camera looks along +z: z 5 is in front of it and z -5 behind. Three more boxes share
// the spot of the visible one or lie far to the side, so the reason for leaving a mesh out is the
// one its name gives.
TEST(DrawListMeshes, KeepWhatTheCameraCanSeeAndSkipWhatIsOff) {
    World world;
    world.MakeMesh("Front", PrimitiveType::Box, {0, 0, 5}, glm::vec4(1));
    world.MakeMesh("Behind", PrimitiveType::Box, {0, 0, -5}, glm::vec4(1));
    world.MakeMesh("Aside", PrimitiveType::Box, {50, 0, 5}, glm::vec4(1));
    world.MakeMesh("Off", PrimitiveType::Box, {0, 0, 5}, glm::vec4(1)).enabled = false;
    world.MakeMesh("Inactive", PrimitiveType::Box, {0, 0, 5}, glm::vec4(1)).GetSceneObject().SetActive(false);
    world.MakeMesh("Ball", PrimitiveType::Sphere, {1, 0, 5}, glm::vec4(1));

    const DrawList list = Gather(world);
    EXPECT_EQ(list.GetOpaque(PrimitiveType::Box).size(), 1u);
    EXPECT_EQ(list.GetOpaque(PrimitiveType::Sphere).size(), 1u);
    // Behind and Aside are the two culled meshes. The disabled and the inactive one are left out
    // as well but do not add to this count.
    EXPECT_EQ(list.GetCulledCount(), 2);
    // Column 3 of the model matrix holds the translation, which shows that the box kept is the one
    // at z 5.
    EXPECT_EQ(list.GetOpaque(PrimitiveType::Box)[0].Model[3], glm::vec4(0, 0, 5, 1));

    const DrawList blind = Gather(world, false);
    EXPECT_TRUE(blind.GetOpaque(PrimitiveType::Box).empty()) << "no camera, no meshes";
}

// The alpha of the colour decides the list: 1 goes to the opaque meshes, 0.5 to the transparent
// ones, and 0 to neither. Blending needs the far meshes drawn first, so the transparent list is
// one sequence across the mesh kinds, with the sphere at 9 ahead of the boxes at 7 and 5.
TEST(DrawListMeshes, SeeThroughMeshesAreSortedFarToNearAndMirroredOnesKeptApart) {
    World world;
    world.MakeMesh("Solid", PrimitiveType::Box, {0, 0, 6}, glm::vec4(1, 0, 0, 1));
    world.MakeMesh("Near", PrimitiveType::Box, {0, 0, 5}, glm::vec4(0, 1, 0, 0.5f));
    world.MakeMesh("Far", PrimitiveType::Sphere, {0, 0, 9}, glm::vec4(0, 1, 0, 0.5f));
    world.MakeMesh("Middle", PrimitiveType::Box, {0, 0, 7}, glm::vec4(0, 1, 0, 0.5f));
    world.MakeMesh("Invisible", PrimitiveType::Box, {0, 0, 7}, glm::vec4(0, 1, 0, 0.0f));
    // A scale of -1 on one axis turns the triangles' winding around. Such instances have a list of
    // their own, fetched by passing true, so that they can be drawn with the opposite face
    // culling.
    world.MakeMesh("Mirrored", PrimitiveType::Box, {1, 0, 6}, glm::vec4(1), {-1, 1, 1});

    const DrawList list = Gather(world);
    ASSERT_EQ(list.GetOpaque(PrimitiveType::Box).size(), 1u);
    EXPECT_EQ(list.GetOpaque(PrimitiveType::Box)[0].Color, glm::vec4(1, 0, 0, 1));
    ASSERT_EQ(list.GetOpaque(PrimitiveType::Box, true).size(), 1u);
    EXPECT_EQ(list.GetOpaque(PrimitiveType::Box, true)[0].Model[3].x, 1.0f);
    ASSERT_EQ(list.GetTransparent().size(), 3u);
    std::vector<float> depths;
    for (const auto& mesh : list.GetTransparent()) depths.push_back(mesh.Instance.Model[3].z);
    EXPECT_THAT(depths, testing::ElementsAre(9.0f, 7.0f, 5.0f));
    EXPECT_EQ(list.GetTransparent()[0].Mesh, PrimitiveType::Sphere);

    // The normal matrix undoes non-uniform scale: a face normal stays perpendicular to the face.
    World stretched;
    stretched.MakeMesh("Slab", PrimitiveType::Box, {0, 0, 5}, glm::vec4(1), {4, 1, 1})
        .GetTransform()
        .SetRotation(Engine::Euler({0, 0, 30}));
    const DrawList slab = Gather(stretched);
    // The bounds-checked at() makes the test fail with an exception, instead of reading past the
    // end, if the slab was not gathered.
    const auto& instance = slab.GetOpaque(PrimitiveType::Box).at(0);
    // The instance's normal matrix is put together again from the first three components of its
    // columns.
    const glm::mat3 normalMatrix(glm::vec3(instance.NormalMatrix[0]), glm::vec3(instance.NormalMatrix[1]),
                                 glm::vec3(instance.NormalMatrix[2]));
    const glm::vec3 faceEdge = glm::mat3(instance.Model) * glm::vec3(1, 1, 0); // a diagonal on the +z face
    EXPECT_NEAR(glm::dot(normalMatrix * glm::vec3(0, 0, -1), faceEdge), 0.0f, 1e-5f);
    // Before the turn the scale makes this diagonal (4, 0, 1), which has no y part, so it is
    // perpendicular to the +y normal. The turn keeps angles, so the dot product must still be
    // zero. The normal's length does not matter to this check.
    const glm::vec3 topEdge = glm::mat3(instance.Model) * glm::vec3(1, 0, 1); // a diagonal on the +y face
    EXPECT_NEAR(glm::dot(normalMatrix * glm::vec3(0, 1, 0), topEdge), 0.0f, 1e-5f);
}

TEST(DrawListScene, TakesTheFirstEnabledLightAndEveryLiveParticle) {
    World world;
    // The disabled light comes first, so taking simply the first light in the scene would fail,
    // and Moon after Sun shows that a later enabled light does not replace an earlier one.
    world.Scenes.CreateObject("Dark").AddComponent<Engine::DirectionalLight>().enabled = false;
    auto& sun = world.Scenes.CreateObject("Sun").AddComponent<Engine::DirectionalLight>();
    world.Scenes.CreateObject("Moon").AddComponent<Engine::DirectionalLight>();

    Engine::SceneObject& sparks = world.Scenes.CreateObject("Sparks");
    sparks.GetTransform().SetPosition({0, 0, 5});
    auto& system = sparks.AddComponent<Engine::ParticleSystem>();
    // With no steady emission the burst of 12 at time 0 is the sole source, which makes the count
    // exact after one short step.
    system.RateOverTime = 0.0f;
    system.Bursts = {{0.0f, 12}};
    system.StartColor = {0, 1, 0, 1};
    system.Simulate(0.01f);
    ASSERT_EQ(system.GetParticleCount(), 12);

    DrawList list = Gather(world);
    EXPECT_EQ(list.GetLight(), &sun);
    ASSERT_EQ(list.GetParticles().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        // Particles are expected in the system's own order and with their positions unchanged, so
        // the comparison can be exact. The size travels in the fourth component beside the
        // position.
        const Engine::Particle& particle = system.GetParticles()[i];
        EXPECT_EQ(list.GetParticles()[i].PositionSize, glm::vec4(particle.Position, particle.Size));
        EXPECT_EQ(list.GetParticles()[i].Color, glm::vec4(0, 1, 0, 1));
    }
    // The system still holds its 12 particles here. Switching the component off is enough to keep
    // them out of the frame.
    system.enabled = false;
    list = Gather(world);
    EXPECT_TRUE(list.GetParticles().empty());
}

TEST(DrawListTrails, RibbonsFaceTheCameraAndNarrowTowardsTheOldEnd) {
    World world;
    Engine::Loop loop(world.Scenes);
    Engine::SceneObject& arrow = world.Scenes.CreateObject("Arrow");
    auto& trail = arrow.AddComponent<Engine::TrailRenderer>();
    // A lifetime of 10 seconds keeps all three points alive through the short run, and a minimum
    // distance of 0 lets each tick record one.
    trail.Time = 10.0f;
    trail.MinVertexDistance = 0.0f;
    trail.StartWidth = 0.4f;
    trail.EndWidth = 0.0f;
    for (int frame = 0; frame < 3; ++frame) {
        arrow.GetTransform().SetPosition({static_cast<float>(frame), 0, 5});
        loop.Tick();
    }
    // The move comes after the last tick, so the trail has no point here. The ribbon must still
    // reach the object, which means that its head is read from the transform when the frame is
    // gathered.
    arrow.GetTransform().SetPosition({3, 0, 5}); // the head, not recorded yet

    const DrawList list = Gather(world);
    const auto& vertices = list.GetTrailTriangles();
    // Four places in a row give three segments, each made of two triangles with three vertices: 18
    // in all. The segments run from the oldest to the newest, which the index arithmetic below
    // relies on.
    ASSERT_EQ(vertices.size(), 3u * 6u) << "three recorded points and the head: three segments";
    // The newest segment: across the ribbon is up and down (perpendicular to the path and the view).
    const auto& headLeft = vertices[vertices.size() - 1];  // b.Left of the last segment
    const auto& headRight = vertices[vertices.size() - 2]; // b.Right
    // The path runs along x and the view along z, which leaves y as the direction across the
    // ribbon. The absolute value makes the check independent of which side is called left. The
    // head has the full StartWidth of 0.4.
    EXPECT_THAT(glm::abs(headLeft.Position - headRight.Position), NearVec(glm::vec3(0, 0.4f, 0), 1e-4f));
    EXPECT_FLOAT_EQ(headLeft.Color.a, 1.0f);
    // The oldest point is a little narrower and more faded than the newest.
    const float oldWidth = glm::distance(vertices[0].Position, vertices[1].Position);
    // Width goes by age, not by place along the ribbon. The oldest point is the far end of the
    // trail, yet it has used up little of its 10 seconds, so it is still above 0.39 instead of
    // close to the EndWidth of 0.
    EXPECT_LT(oldWidth, 0.4f);
    EXPECT_GT(oldWidth, 0.39f);
    EXPECT_LT(vertices[0].Color.a, 1.0f);

    trail.enabled = false;
    EXPECT_TRUE(Gather(world).GetTrailTriangles().empty());
}

// The colour of each UI quad, in draw order.
std::vector<glm::vec4> QuadColors(const DrawList& list) {
    std::vector<glm::vec4> colors;
    // A quad takes four vertices in a row, so quad q starts at vertex 4 * q, for instance quad 2
    // at vertex 8. The first corner's colour stands for the whole quad.
    for (int q = 0; q < list.GetUiQuadCount(); ++q)
        colors.push_back(list.GetUiVertices()[static_cast<std::size_t>(q) * 4].Color);
    return colors;
}

// Canvases are drawn by rising SortOrder, so B (0) comes before A and C (both 1), and the tie
// keeps the order in which they were made. White follows red because the nested canvas is drawn
// inside A, before C has its turn.
TEST(DrawListUi, FollowsCanvasOrderAndTheHidingRules) {
    World world;
    // Black marks the images that must stay hidden, so one black quad in the result tells that a
    // hiding rule failed.
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), white(1), black(0, 0, 0, 1);
    auto& a = world.MakeCanvas("A", 1);
    auto& b = world.MakeCanvas("B", 0);
    auto& c = world.MakeCanvas("C", 1);
    // An order of -5 would put this canvas ahead of all the others if switching it off had no
    // effect.
    auto& off = world.MakeCanvas("Off", -5);
    world.MakeImage(a.GetSceneObject(), "RedA", 0, 0, 10, 10, red);
    world.MakeImage(b.GetSceneObject(), "GreenB", 0, 0, 10, 10, green);
    world.MakeImage(c.GetSceneObject(), "BlueC", 0, 0, 10, 10, blue);
    world.MakeImage(off.GetSceneObject(), "Hidden", 0, 0, 10, 10, black);
    off.enabled = false;
    // Inside A: a nested canvas draws in place; a switched-off nested canvas, an inactive object and
    // a switched-off image hide.
    auto& nested = world.MakeRect(a.GetSceneObject(), "Nested", 0, 0, 10, 10).GetSceneObject();
    // An order of -100 would come first of all if nested canvases were sorted with the outer ones.
    nested.AddComponent<Engine::Canvas>().SortOrder = -100;
    world.MakeImage(nested, "WhiteInNested", 0, 0, 5, 5, white);
    auto& closed = world.MakeRect(a.GetSceneObject(), "Closed", 0, 0, 10, 10).GetSceneObject();
    closed.AddComponent<Engine::Canvas>().enabled = false;
    world.MakeImage(closed, "InClosed", 0, 0, 5, 5, black);
    world.MakeImage(a.GetSceneObject(), "Inactive", 0, 0, 5, 5, black).GetSceneObject().SetActive(false);
    world.MakeImage(a.GetSceneObject(), "Disabled", 0, 0, 5, 5, black).enabled = false;

    const DrawList list = Gather(world);
    EXPECT_THAT(QuadColors(list), testing::ElementsAre(green, red, white, blue));
    EXPECT_EQ(list.GetScreenUiBatches().size(), 1u) << "untextured quads share one batch";
    EXPECT_TRUE(list.GetWorldUiBatches().empty());
}

// Group alphas multiply along the whole chain of parents, including those above the canvas and the
// group on the image's own object. Faded gets 0.8 * 0.5 * 0.5 = 0.2 and Plain 0.8 * 0.5 = 0.4.
TEST(DrawListUi, CanvasGroupsAboveMultiplyTheAlpha) {
    World world;
    Engine::SceneObject& holder = world.Scenes.CreateObject("Holder");
    holder.AddComponent<Engine::CanvasGroup>().Alpha = 0.5f;
    holder.AddComponent<Engine::CanvasGroup>().enabled = false; // ignored
    Engine::SceneObject& canvasObject = world.Scenes.CreateObject("Canvas", &holder);
    canvasObject.AddComponent<Engine::Canvas>();
    auto& image = world.MakeImage(canvasObject, "Faded", 0, 0, 10, 10, glm::vec4(1, 1, 1, 0.8f));
    image.GetSceneObject().AddComponent<Engine::CanvasGroup>().Alpha = 0.5f;
    world.MakeImage(canvasObject, "Plain", 0, 0, 10, 10, glm::vec4(1, 1, 1, 0.8f));

    const std::vector<glm::vec4> colors = QuadColors(Gather(world));
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_FLOAT_EQ(colors[0].a, 0.2f);
    EXPECT_FLOAT_EQ(colors[1].a, 0.4f);
    EXPECT_FLOAT_EQ(colors[0].a, image.GetEffectiveAlpha()) << "the same rule as the UI module's";
}

TEST(DrawListUi, FilledImagesShowTheirFilledPart) {
    // The rect is canvas x 100..500, y 200..500 (y up): screen pixels x 100..500, y 1420..1720, and on
    // the half-size target x 50..250, y 710..860 (y down).
    struct Case {
        const char* Name;
        Engine::FillDirection Fill;
        glm::vec2 Min, Max; // target pixels
        // The fill amount expected in Params.y. Straight fills cut the quad itself and leave this
        // at 1. The clockwise fill keeps the whole quad and hands the 0.25 on with the vertices.
        float Radial;
    };
    // The target rect is 200 x 150, so a quarter is 50 across or 37.5 up. With y pointing down,
    // filling from the bottom keeps the large y values: 860 - 37.5 = 822.5. From the top it ends
    // at 710 + 37.5 = 747.5.
    const Case cases[] = {
        {"not filled", Engine::FillDirection::None, {50, 710}, {250, 860}, 1.0f},
        {"left to right", Engine::FillDirection::LeftToRight, {50, 710}, {100, 860}, 1.0f},
        {"right to left", Engine::FillDirection::RightToLeft, {200, 710}, {250, 860}, 1.0f},
        {"bottom to top", Engine::FillDirection::BottomToTop, {50, 822.5f}, {250, 860}, 1.0f},
        {"top to bottom", Engine::FillDirection::TopToBottom, {50, 710}, {250, 747.5f}, 1.0f},
        {"clockwise", Engine::FillDirection::Clockwise, {50, 710}, {250, 860}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        auto& canvas = world.MakeCanvas("Canvas");
        auto& image = world.MakeImage(canvas.GetSceneObject(), "Bar", 100, 200, 400, 300, glm::vec4(1));
        image.Fill = c.Fill;
        image.SetFillAmount(0.25f);
        const DrawList list = Gather(world);
        ASSERT_EQ(list.GetUiQuadCount(), 1);
        // The starting corners are the wrong way round on purpose, so the first vertex replaces
        // both of them.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& vertex : list.GetUiVertices()) {
            lo = glm::min(lo, glm::vec2(vertex.Position));
            hi = glm::max(hi, glm::vec2(vertex.Position));
        }
        // The z of 0 on both sides just lifts the 2D corners to what NearVec compares.
        EXPECT_THAT(glm::vec3(lo, 0), NearVec(glm::vec3(c.Min, 0), 1e-3f));
        EXPECT_THAT(glm::vec3(hi, 0), NearVec(glm::vec3(c.Max, 0), 1e-3f));
        EXPECT_FLOAT_EQ(list.GetUiVertices()[0].Params.y, c.Radial);

        image.SetFillAmount(0.0f);
        // An empty fill yields no quad at all, while an image without a fill direction ignores the
        // amount and stays whole.
        EXPECT_EQ(Gather(world).GetUiQuadCount(), c.Fill == Engine::FillDirection::None ? 1 : 0);
    }
}

TEST(DrawListUi, UnknownSpritesAreDrawnPlainAndReportedOnce) {
    World world;
    auto& canvas = world.MakeCanvas("Canvas");
    world.MakeImage(canvas.GetSceneObject(), "Round", 0, 0, 10, 10, glm::vec4(1)).Sprite = "Circle";
    world.MakeImage(canvas.GetSceneObject(), "Odd", 0, 0, 10, 10, glm::vec4(1)).Sprite = "coin_icon";
    // The capture has to exist before the first gather, since that is when the unknown name is
    // reported.
    Engine::Log::ScopedCapture log;
    DrawList list;
    // The same list gathers three frames. A report per frame would count 3, and quads left over
    // from the frames before would make 6 instead of 2.
    for (int frame = 0; frame < 3; ++frame) {
        list.Gather(world.Scenes, ViewParams::Make(world.Camera, 540, 960), nullptr);
    }
    EXPECT_EQ(log.Count("coin_icon"), 1);
    ASSERT_EQ(list.GetUiQuadCount(), 2);
    EXPECT_EQ(list.GetUiVertices()[0].Params.x, 1.0f) << "the disc shape";
    // Vertex 4 is the first one of the second quad, the image with the unknown sprite name.
    EXPECT_EQ(list.GetUiVertices()[4].Params.x, 0.0f);
    // The disc needs the shape program, the plain rect not: two batches.
    ASSERT_EQ(list.GetScreenUiBatches().size(), 2u);
    EXPECT_TRUE(list.GetScreenUiBatches()[0].Shaped);
    EXPECT_FALSE(list.GetScreenUiBatches()[1].Shaped);
}

// A world canvas takes its position and scale from its object but not its rotation. 100 x 20 units
// at scale 0.01 give the 1 x 0.2 panel, and its edges follow the camera's right and up although
// the object is turned by 30 and 180.
TEST(DrawListUi, WorldCanvasesFaceTheCameraAtTheirObjectsScale) {
    World world;
    Engine::SceneObject& bar = world.Scenes.CreateObject("HealthBar");
    bar.GetTransform().SetPositionAndRotation({1, 0.5f, 5}, Engine::Euler({30, 180, 0})); // turned away
    bar.GetTransform().SetLocalScale(glm::vec3(0.01f));
    auto& canvas = bar.AddComponent<Engine::Canvas>();
    canvas.RenderMode = Engine::CanvasRenderMode::WorldSpace;
    bar.AddComponent<Engine::RectTransform>().SizeDelta = {100, 20};
    auto& fill = world.MakeRect(bar, "Fill", 0, 0, 0, 0);
    // The rect was made with size zero, so the whole size of the quad comes from stretching to the
    // 100 x 20 parent.
    fill.StretchToParent();
    fill.GetSceneObject().AddComponent<Engine::Image>();

    const DrawList list = Gather(world);
    EXPECT_TRUE(list.GetScreenUiBatches().empty());
    ASSERT_EQ(list.GetWorldUiBatches().size(), 1u);
    ASSERT_EQ(list.GetUiQuadCount(), 1);
    const auto& v = list.GetUiVertices();
    // Bottom-left, top-left, top-right, bottom-right: a 1 x 0.2 m panel square to the view, centred on
    // the object.
    EXPECT_THAT(v[3].Position - v[0].Position, NearVec(glm::vec3(1, 0, 0), 1e-5f));
    EXPECT_THAT(v[1].Position - v[0].Position, NearVec(glm::vec3(0, 0.2f, 0), 1e-5f));
    // The middle of two opposite corners is the centre of the quad.
    EXPECT_THAT((v[0].Position + v[2].Position) * 0.5f, NearVec(glm::vec3(1, 0.5f, 5), 1e-5f));

    bar.GetTransform().SetPosition({1, 0.5f, -5});
    EXPECT_EQ(Gather(world).GetUiQuadCount(), 0) << "behind the camera";
    bar.GetTransform().SetPosition({1, 0.5f, 5});
    EXPECT_EQ(Gather(world, false).GetUiQuadCount(), 0) << "no camera, no world canvases";
}

TEST(DrawListUi, SeeThroughScreenFillingRectsUnderTheScreenUiAreFoldedIntoAVeil) {
    // A dimming backdrop drawn before any other screen UI changes what is under it exactly like
    // x * (1 - a) + c * a, so it is handed on as that change instead of a quad over the whole target.
    struct Case {
        const char* Name;
        bool HudFirst;  // a small screen quad drawn before the dims
        int Dims;       // full-screen see-through rects at the bottom of the stack
        float Keep;     // the veil expected
        float AddRed;
        int Quads;      // screen quads left to draw
    };
    const float w = 1080.0f, h = 1920.0f;
    // One dim with alpha 0.25 keeps 0.75 and adds 0.25 red. A second with alpha 0.5 works on that
    // result: keep 0.75 * 0.5 = 0.375, add 0.25 * 0.5 + 0.5 = 0.625. With the coins drawn first
    // nothing can be folded, as the veil lies under all screen UI and would leave the coins
    // undimmed, so Keep 1 and Add 0 change nothing.
    const Case cases[] = {
        {"one dim", false, 1, 0.75f, 0.25f, 1},
        {"two dims compose", false, 2, 0.375f, 0.625f, 1},
        {"a widget drawn first keeps the dims as quads", true, 2, 1.0f, 0.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        world.MakeMesh("Box", PrimitiveType::Box, {0, 0, 5}, glm::vec4(1));
        if (c.HudFirst) world.MakeImage(world.MakeCanvas("Hud", -1).GetSceneObject(), "Coins", 10, 10, 50, 50, glm::vec4(1));
        auto& screen = world.MakeCanvas("Screen", 0);
        world.MakeImage(screen.GetSceneObject(), "Dim", 0, 0, w, h, glm::vec4(1, 0, 0, 0.25f));
        // This one reaches 5 units past the screen on all sides, so covering more than the screen
        // counts as filling it.
        if (c.Dims > 1) world.MakeImage(screen.GetSceneObject(), "Dim2", -5, -5, w + 10, h + 10, glm::vec4(1, 0, 0, 0.5f));
        world.MakeImage(screen.GetSceneObject(), "Button", 100, 100, 200, 80, glm::vec4(0, 0, 1, 1));

        const DrawList list = Gather(world);
        EXPECT_FLOAT_EQ(list.GetVeil().Keep, c.Keep);
        EXPECT_FLOAT_EQ(list.GetVeil().Add.r, c.AddRed);
        EXPECT_FLOAT_EQ(list.GetVeil().Add.g, 0.0f);
        // Counts through the batches, because those say which quads are really drawn.
        int drawn = 0;
        for (const auto& batch : list.GetScreenUiBatches()) drawn += batch.QuadCount;
        EXPECT_EQ(drawn, c.Quads);
        EXPECT_FALSE(list.GetOpaque(PrimitiveType::Box).empty()) << "the scene under a veil is still drawn";
    }
}

} // namespace

namespace {

TEST(DrawListCover, AnOpaqueScreenFillingRectDropsWhatIsUnderIt) {
    struct Case {
        const char* Name;
        glm::vec4 Color;
        float X, Y, W, H;
        bool Covers;
    };
    const float w = 1080.0f, h = 1920.0f; // the test world's screen, in canvas units
    // The see-through rect is no veil here because Under is drawn before it, so it stays among the
    // three quads. The last case leaves a strip one canvas unit wide open at the left edge, and
    // that is enough for the scene to be needed.
    const Case cases[] = {
        {"opaque, the whole screen", {0.1f, 0.1f, 0.1f, 1.0f}, 0, 0, w, h, true},
        {"opaque, larger than the screen", {0.1f, 0.1f, 0.1f, 1.0f}, -20, -20, w + 40, h + 40, true},
        {"see-through", {0.1f, 0.1f, 0.1f, 0.6f}, 0, 0, w, h, false},
        {"one pixel short", {0.1f, 0.1f, 0.1f, 1.0f}, 1, 0, w - 1, h, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        world.MakeMesh("Box", PrimitiveType::Box, {0, 0, 5}, glm::vec4(1));
        auto& below = world.MakeCanvas("Below", 0);
        world.MakeImage(below.GetSceneObject(), "Under", 10, 10, 50, 50, glm::vec4(1, 0, 0, 1));
        auto& cover = world.MakeCanvas("Cover", 1);
        world.MakeImage(cover.GetSceneObject(), "Cover", c.X, c.Y, c.W, c.H, c.Color);
        world.MakeImage(cover.GetSceneObject(), "Over", 10, 10, 50, 50, glm::vec4(0, 0, 1, 1));

        const DrawList list = Gather(world);
        EXPECT_EQ(list.IsSceneCovered(), c.Covers);
        // Nothing of the scene could show through an opaque cover, so the meshes are dropped as
        // well as the UI below.
        EXPECT_EQ(list.GetOpaque(PrimitiveType::Box).empty(), c.Covers);
        int drawn = 0;
        for (const auto& batch : list.GetScreenUiBatches()) drawn += batch.QuadCount;
        EXPECT_EQ(drawn, c.Covers ? 2 : 3) << "the cover and what is over it";
        // A batch names its first quad by index into the shared vertices, four for each quad. The
        // first quad drawn is the cover itself when it covers, and otherwise the red one under it.
        const auto& first = list.GetScreenUiBatches().front();
        EXPECT_EQ(list.GetUiVertices()[static_cast<std::size_t>(first.FirstQuad) * 4].Color,
                  c.Covers ? c.Color : glm::vec4(1, 0, 0, 1));
    }
}

} // namespace

namespace {

TEST(DrawListMeshes, OpaqueMeshesComeNearToFarSoTheNearOnesHideWhatIsBehind) {
    World world;
    // The depths are given out of order, so neither creation order nor its reverse can pass. Near
    // to far suits opaque meshes, where the depth test then rejects hidden pixels early. It is the
    // opposite of the order for see-through ones.
    for (float z : {9.0f, 3.0f, 12.0f, 6.0f})
        world.MakeMesh("Box", PrimitiveType::Box, {0, 0, z}, glm::vec4(1));
    const DrawList list = Gather(world);
    std::vector<float> depths;
    for (const auto& instance : list.GetOpaque(PrimitiveType::Box)) depths.push_back(instance.Model[3].z);
    EXPECT_THAT(depths, testing::ElementsAre(3.0f, 6.0f, 9.0f, 12.0f));
}

} // namespace
