// Frames drawn by the GL renderer into an offscreen target (skipped without a display): meshes,
// materials, depth, lighting, trails, particles, world and screen UI, text, and frame timing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Rotation.h"
#include "platform/ui/CanvasGroup.h"

namespace {

using Engine::PrimitiveType;
using RenderTest::Background;
using RenderTest::Dominant;
using RenderTest::GlTest;
using RenderTest::kHeight;
using RenderTest::kWidth;
using RenderTest::Near;
using RenderTest::Pixels;
using RenderTest::World;

// Channel indices as Dominant returns them: a pixel is judged by its strongest channel, so these
// checks hold however shading scales the colour.
constexpr int kRed = 0, kGreen = 1, kBlue = 2;
const glm::vec4 kRedColor(1, 0, 0, 1), kGreenColor(0, 1, 0, 1), kBlueColor(0, 0, 1, 1);

using RendererFrames = GlTest;

TEST_F(RendererFrames, ARedBoxInFrontOfTheCameraFillsTheCentreAndLeavesTheCorners) {
    World world;
    auto& box = world.MakeMesh("Box", PrimitiveType::Box, {0, 0, 5}, kRedColor);
    Pixels frame = Draw(world);
    EXPECT_EQ(Dominant(frame.At(kWidth / 2, kHeight / 2)), kRed)
        << RenderTest::Str(frame.At(kWidth / 2, kHeight / 2));
    for (const glm::ivec2 corner : {glm::ivec2(2, 2), glm::ivec2(kWidth - 3, 2), glm::ivec2(2, kHeight - 3),
                                    glm::ivec2(kWidth - 3, kHeight - 3)}) {
        EXPECT_TRUE(Near(frame.At(corner.x, corner.y), Background(), 1)) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(frame.At(kWidth / 2, kHeight / 2).a, 255) << "frames are opaque";

    // A material swap changes what is drawn; switching the renderer off removes it.
    box.Material = std::make_shared<Engine::Material>(kBlueColor);
    frame = Draw(world);
    EXPECT_EQ(Dominant(frame.At(kWidth / 2, kHeight / 2)), kBlue);
    box.enabled = false;
    frame = Draw(world);
    EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), Background(), 1));
}

// Depth has to decide here, not the order of creation: with the far box made last, drawing in that
// order without a depth test would leave red at the centre. The sample 150 pixels to the right
// lies past the ball, which proves that the box was drawn at all.
TEST_F(RendererFrames, TheNearerMeshHidesTheFartherWhateverTheOrder) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one made first" : "far one made first");
        World world;
        if (nearFirst) world.MakeMesh("Near", PrimitiveType::Sphere, {0, 0, 4}, kGreenColor);
        world.MakeMesh("Far", PrimitiveType::Box, {0, 0, 6}, kRedColor, glm::vec3(3));
        if (!nearFirst) world.MakeMesh("Near", PrimitiveType::Sphere, {0, 0, 4}, kGreenColor);
        const Pixels frame = Draw(world);
        EXPECT_EQ(Dominant(frame.At(kWidth / 2, kHeight / 2)), kGreen);
        EXPECT_EQ(Dominant(frame.At(kWidth / 2 + 150, kHeight / 2)), kRed) << "the far box around the ball";
    }
}

TEST_F(RendererFrames, FacesTowardsTheLightAreLitAndOnlyFrontFacesAreDrawn) {
    // A white ball lit straight from the camera: its visible side faces the light fully. If the far
    // (inner) side were drawn instead, it would face away and show only the ambient term.
    struct Case {
        const char* Name;
        PrimitiveType Mesh;
        glm::vec3 Scale;
    };
    // The mirrored box has a negative x scale, which reverses the winding of its triangles on
    // screen. Unless the front-face rule is reversed with it, culling removes the near side and
    // leaves the inner one.
    const Case cases[] = {
        {"sphere", PrimitiveType::Sphere, glm::vec3(1)},
        {"box", PrimitiveType::Box, glm::vec3(1)},
        {"mirrored box", PrimitiveType::Box, {-1, 1, 1}},
        {"capsule", PrimitiveType::Capsule, glm::vec3(1)},
        {"cylinder seen end-on", PrimitiveType::Cylinder, glm::vec3(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        auto& mesh = world.MakeMesh("Mesh", c.Mesh, {0, 0, 3}, glm::vec4(0.6f, 0.6f, 0.6f, 1), c.Scale);
        if (c.Mesh == PrimitiveType::Cylinder) mesh.GetTransform().SetRotation(Engine::Euler({90, 0, 0}));
        auto& light = world.Scenes.CreateObject("Sun").AddComponent<Engine::DirectionalLight>();
        light.Intensity = 1.0f; // travelling along +z, the camera's view direction
        const glm::ivec4 lit = Draw(world).At(kWidth / 2, kHeight / 2);
        // Read from default settings, so the expected values hold only while the fixture's
        // renderer uses the default ambient colour too.
        const glm::vec3 ambient = Engine::RendererSettings{}.AmbientColor;
        // Ambient and direct light are added, scaled by the material's 0.6 and clamped to 255. An
        // ambient of 0.2, for instance, gives 0.6 x 1.2 x 255 = 183.6; the clamp takes effect once
        // the ambient passes two thirds.
        EXPECT_NEAR(lit.r, std::min(255.0f, 0.6f * (ambient.r + 1.0f) * 255.0f), 6.0f);

        light.GetTransform().SetRotation(Engine::Euler({0, 180, 0})); // now from behind the ball
        const glm::ivec4 dark = Draw(world).At(kWidth / 2, kHeight / 2);
        // The direct term must stop at zero for a face turned away: an unclamped cosine of -1
        // would pull the value below the ambient share.
        EXPECT_NEAR(dark.r, 0.6f * ambient.r * 255.0f, 6.0f);
    }
}

TEST_F(RendererFrames, WithAShadowMapAMeshShadowsWhatIsBehindItFromTheSun) {
    // A box between the camera and a wall, the sun slanting 20 degrees to the right: its shadow falls
    // on the wall about 1.8 m right of the box, where the wall is otherwise lit like anywhere else.
    struct Case {
        int ShadowMapSize;
        bool Shadowed;
    };
    for (const Case c : {Case{1024, true}, Case{0, false}}) {
        SCOPED_TRACE(c.ShadowMapSize);
        Engine::RendererSettings settings;
        settings.ShadowMapSize = c.ShadowMapSize;
        // The settings are handed over when the renderer is made, so each case needs a new one
        // before Draw. A size of 0 stands for no shadow map.
        MakeRenderer(settings);
        World world;
        world.MakeMesh("Wall", PrimitiveType::Quad, {0, 0, 10}, glm::vec4(0.8f, 0.8f, 0.8f, 1), glm::vec3(30));
        world.MakeMesh("Box", PrimitiveType::Box, {0, 0, 5}, glm::vec4(0.8f, 0.2f, 0.2f, 1));
        auto& light = world.Scenes.CreateObject("Sun").AddComponent<Engine::DirectionalLight>();
        light.Intensity = 1.0f;
        light.GetTransform().SetRotation(Engine::Euler({0, 20, 0}));
        const Pixels frame = Draw(world);
        // The wall is 5 m behind the box's centre, so a slant of 20 degrees moves the shadow by 5
        // x tan 20 = 1.82 m, seen at column 421. Column 90 is on the other side of the box, away
        // from the shadow. The wall is flat and evenly lit, so without a shadow both must match.
        const glm::ivec4 shade = frame.At(421, kHeight / 2), open = frame.At(90, kHeight / 2);
        if (c.Shadowed)
            EXPECT_LT(shade.r, open.r - 40) << "in the box's shadow";
        else
            EXPECT_NEAR(shade.r, open.r, 3) << "no shadow map, no cast shadow";
    }
}

TEST_F(RendererFrames, PatternedSurfacesCarryTheirPatternAndPlainOnesStayFlat) {
    // Boxes of one mesh, facing the camera: plain ones are one flat shade; stone (negative pattern
    // strength) shows darker joints between its blocks, mottling (positive) a milder spread. Plain and
    // patterned instances are drawn by different programs, so each must land where it stands.
    // Curved meshes choose the pattern's plane per fragment, flat-faced ones per vertex.
    struct Case {
        const char* Name;
        PrimitiveType Mesh;
        float Pattern;
        // Both bounds are needed: the maximum of 2 catches a pattern leaking onto the plain box,
        // the minimum a pattern that is missing. Stone has to spread by at least 40, mottling by
        // only 6.
        int MinSpread; // brightest minus darkest red value over the face
        int MaxSpread;
    };
    const Case cases[] = {{"plain", PrimitiveType::Box, 0.0f, 0, 2},
                          {"stone", PrimitiveType::Box, -1.0f, 40, 255},
                          {"mottled", PrimitiveType::Box, 0.8f, 6, 255},
                          {"stone on a large ball", PrimitiveType::Sphere, -1.0f, 40, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        // The ball gets the larger scale, 5 against 3, because its outline curves away and the
        // sampled block must lie wholly on its surface.
        auto& left = world.MakeMesh("Left", c.Mesh, {-1.6f, 0, 6}, glm::vec4(0.8f, 0.8f, 0.8f, 1),
                                    glm::vec3(c.Mesh == PrimitiveType::Box ? 3.0f : 5.0f));
        world.MakeMesh("Right", PrimitiveType::Box, {1.6f, 0, 6}, glm::vec4(0.2f, 0.2f, 0.9f, 1), glm::vec3(3));
        left.Material->Texture = c.Pattern;
        const Pixels frame = Draw(world);
        int darkest = 255, brightest = 0;
        for (int y = 400; y < 560; ++y) {
            for (int x = 60; x < 200; ++x) {
                darkest = std::min(darkest, frame.At(x, y).r);
                brightest = std::max(brightest, frame.At(x, y).r);
            }
        }
        EXPECT_GE(brightest - darkest, c.MinSpread);
        EXPECT_LE(brightest - darkest, c.MaxSpread);
        // Guards the spread checks: a block that missed the mesh and saw only background would be
        // flat as well and pass the plain case.
        EXPECT_GT(darkest, 60) << "the left box covers the sampled face";
        EXPECT_EQ(Dominant(frame.At(420, 480)), kBlue) << "the plain box beside it";
    }
}

TEST_F(RendererFrames, AFoldedDimLooksLikeTheDimDrawnOverTheFrame) {
    // The same dim over a lit box, a see-through quad, particles and the background: once covering the
    // whole target (folded into the scene's shading) and once a pixel short of it (blended as a quad).
    const auto frame = [this](float inset) {
        World world;
        world.MakeMesh("Box", PrimitiveType::Box, {0, 0, 5}, glm::vec4(0.9f, 0.5f, 0.2f, 1));
        world.MakeMesh("Glass", PrimitiveType::Quad, {0.8f, 0, 4}, glm::vec4(0.1f, 0.3f, 1, 0.5f));
        auto& canvas = world.MakeCanvas("Screen");
        // The inset moves the left edge and shrinks the width by the same amount, so the right
        // edge stays at 1080. An inset of 2 gives x 2..1080, one target pixel short because the
        // target has half the canvas resolution; 1080 gives a width of zero.
        world.MakeImage(canvas.GetSceneObject(), "Dim", inset, 0, 1080 - inset, 1920, glm::vec4(0.1f, 0, 0.2f, 0.4f));
        // Made after the dim, so it lies over it and must stay undimmed either way. Canvas y
        // counts from the bottom, so it covers target x 50..150, y 870..910, where the sample
        // (100, 900) lands.
        world.MakeImage(canvas.GetSceneObject(), "Label", 100, 100, 200, 80, glm::vec4(1, 1, 1, 1));
        return Draw(world);
    };
    const Pixels folded = frame(0.0f), blended = frame(2.0f);
    for (const glm::ivec2 at : {glm::ivec2(kWidth / 2, kHeight / 2), glm::ivec2(kWidth / 2 + 40, kHeight / 2),
                                glm::ivec2(300, 200), glm::ivec2(100, 900)}) {
        EXPECT_TRUE(Near(folded.At(at.x, at.y), glm::ivec3(blended.At(at.x, at.y)), 2))
            << at.x << "," << at.y << ": " << RenderTest::Str(folded.At(at.x, at.y)) << " vs "
            << RenderTest::Str(blended.At(at.x, at.y));
    }
    // Without this check the comparison above would also pass if neither frame had been dimmed.
    EXPECT_FALSE(Near(folded.At(kWidth / 2, kHeight / 2), glm::ivec3(frame(1080.0f).At(kWidth / 2, kHeight / 2)), 8))
        << "the dim darkens the box (an inset of the whole width leaves no dim)";
}

TEST_F(RendererFrames, SeeThroughMeshesBlendOverWhatIsBehind) {
    World world;
    world.MakeMesh("Back", PrimitiveType::Quad, {0, 0, 8}, kBlueColor, glm::vec3(20));
    world.MakeMesh("Glass", PrimitiveType::Box, {0, 0, 4}, glm::vec4(1, 0, 0, 0.5f));
    const glm::ivec4 centre = Draw(world).At(kWidth / 2, kHeight / 2);
    // Half-transparent red over blue has to leave a share of both. Neither material has any green,
    // so a high green value would point to a colour from elsewhere.
    EXPECT_GT(centre.r, 60);
    EXPECT_GT(centre.b, 60) << "the blue behind shows through";
    EXPECT_LT(centre.g, 20);
}

TEST_F(RendererFrames, TrailsAndParticlesAreDrawnWhereTheyAre) {
    World world;
    Engine::Loop loop(world.Scenes);
    Engine::SceneObject& arrow = world.Scenes.CreateObject("Arrow");
    auto& trail = arrow.AddComponent<Engine::TrailRenderer>();
    trail.Time = 5.0f;
    trail.StartWidth = trail.EndWidth = 0.3f;
    trail.StartColor = trail.EndColor = kGreenColor;
    // The arrow goes from x -1 to 1 in steps of 0.1 (frame 10 is at x 0), with a Tick after each
    // move for the trail to follow. The long Time keeps the oldest points alive, since the sample
    // at x -0.8 lies close to where the trail began.
    for (int frame = 0; frame <= 20; ++frame) {
        arrow.GetTransform().SetPosition({-1.0f + 0.1f * static_cast<float>(frame), 1.0f, 5.0f});
        loop.Tick();
    }
    Engine::SceneObject& sparks = world.Scenes.CreateObject("Sparks");
    sparks.GetTransform().SetPosition({0, -1, 5});
    auto& system = sparks.AddComponent<Engine::ParticleSystem>();
    system.RateOverTime = 0.0f;
    // A single burst, no steady rate and no speed keep the particles in a known place: 0.05 m of
    // spread plus half of the 0.6 m size reaches about 0.35 m, well short of the background sample
    // 1 m away.
    system.Bursts = {{0.0f, 30}};
    system.Shape = Engine::ParticleShape::Sphere;
    system.ShapeRadius = 0.05f;
    system.StartSpeed = {0.0f, 0.0f};
    system.StartSize = {0.6f, 0.6f};
    system.StartColor = kRedColor;
    system.Simulate(0.01f);

    const Pixels frame = Draw(world);
    const Engine::Camera& camera = *world.Camera;
    // Expected positions come from the camera's own projection. The trail lies at y 1 and the
    // sparks at y -1, so a vertically flipped frame would swap green and red and fail.
    auto pixelOf = [&](glm::vec3 p) {
        const glm::vec3 s = camera.WorldToScreenPoint(p) * 0.5f; // 1080 x 1920 screen on a 540 x 960 target
        return glm::ivec2(s);
    };
    for (float x : {-0.8f, 0.0f, 0.8f}) {
        const glm::ivec2 p = pixelOf({x, 1, 5});
        EXPECT_EQ(Dominant(frame.At(p.x, p.y)), kGreen) << "trail at x " << x;
    }
    const glm::ivec2 above = pixelOf({0, 1.5f, 5});
    EXPECT_TRUE(Near(frame.At(above.x, above.y), Background(), 1)) << "the ribbon is only 0.3 m wide";
    const glm::ivec2 spark = pixelOf({0, -1, 5});
    EXPECT_EQ(Dominant(frame.At(spark.x, spark.y)), kRed);
    const glm::ivec2 beside = pixelOf({1, -1, 5});
    EXPECT_TRUE(Near(frame.At(beside.x, beside.y), Background(), 1));
}

TEST_F(RendererFrames, WorldCanvasesFaceTheCameraAndMeshesInFrontHideThem) {
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "behind a box" : "in the open");
        World world;
        Engine::SceneObject& bar = world.Scenes.CreateObject("HealthBar");
        bar.GetTransform().SetPositionAndRotation({0, 0, 6},
                                                  Engine::Euler({0, 90, 0})); // edge-on if not turned
        // Rect sizes are in canvas units: scaled by 0.01, 200 x 40 becomes a bar of 2 x 0.4 m,
        // wide enough for the second sample 40 pixels to the right.
        bar.GetTransform().SetLocalScale(glm::vec3(0.01f));
        bar.AddComponent<Engine::Canvas>().RenderMode = Engine::CanvasRenderMode::WorldSpace;
        bar.AddComponent<Engine::RectTransform>().SizeDelta = {200, 40};
        auto& fill = world.MakeRect(bar, "Fill", 0, 0, 0, 0);
        fill.StretchToParent();
        fill.GetSceneObject().AddComponent<Engine::Image>().Color = kGreenColor;
        if (blocked) world.MakeMesh("Wall", PrimitiveType::Box, {0, 0, 4}, kRedColor);
        const Pixels frame = Draw(world);
        EXPECT_EQ(Dominant(frame.At(kWidth / 2, kHeight / 2)), blocked ? kRed : kGreen);
        EXPECT_EQ(Dominant(frame.At(kWidth / 2 + 40, kHeight / 2)), blocked ? kRed : kGreen) << "a wide bar";
    }
}

TEST_F(RendererFrames, ScreenCanvasesDrawOverTheSceneInSortOrder) {
    struct Case {
        int FirstOrder, SecondOrder;
        int OnTop;
    };
    // The second canvas is created last in each case, so blue on top at equal orders shows that
    // creation order breaks the tie, while orders 1 and 0 show that a higher order outranks it.
    for (const Case& c : {Case{0, 1, kBlue}, Case{1, 0, kRed}, Case{0, 0, kBlue}}) {
        SCOPED_TRACE(testing::Message() << "orders " << c.FirstOrder << ", " << c.SecondOrder);
        World world;
        world.MakeMesh("Box", PrimitiveType::Box, {0, 0, 3}, kGreenColor);
        auto& first = world.MakeCanvas("First", c.FirstOrder);
        world.MakeImage(first.GetSceneObject(), "Red", 340, 760, 400, 400, kRedColor);
        auto& second = world.MakeCanvas("Second", c.SecondOrder);
        world.MakeImage(second.GetSceneObject(), "Blue", 340, 760, 400, 400, kBlueColor);
        const Pixels frame = Draw(world);
        EXPECT_EQ(Dominant(frame.At(kWidth / 2, kHeight / 2)), c.OnTop);
        // The images cover canvas y 760..1160, target rows 380..580. Row 480 + 110 = 590 is ten
        // pixels below them, where the scene must still show.
        EXPECT_EQ(Dominant(frame.At(kWidth / 2, kHeight / 2 + 110)), kGreen) << "the box below the images";
    }
}

TEST_F(RendererFrames, FilledImagesCoverTheirFillAmount) {
    // The image is canvas x 140..940, y 560..1360 on a 1080 x 1920 screen: target pixels x 70..470,
    // y 280..680 (y down), 400 x 400.
    struct Case {
        const char* Name;
        Engine::FillDirection Fill;
        std::string Sprite;
        float Amount;
        float Covered;      // expected fraction of the rect
        glm::ivec2 Inside;  // a target pixel that must be coloured
        glm::ivec2 Outside; // one that must not
    };
    const float pi = 3.14159265f;
    // Clockwise fills start at the top: around the centre (270, 480), a quarter colours the upper
    // right, and three quarters leave just the upper left empty. A fifth is 80 of the 400 rows and
    // so ends at row 360, between the samples at 300 and 400. A disc covers pi / 4, about 0.785,
    // of its square, and (75, 285) lies in a corner it leaves free.
    const Case cases[] = {
        {"left to right, half", Engine::FillDirection::LeftToRight, "", 0.5f, 0.5f, {120, 480}, {420, 480}},
        {"bottom to top, half", Engine::FillDirection::BottomToTop, "", 0.5f, 0.5f, {270, 630}, {270, 330}},
        {"top to bottom, a fifth",
         Engine::FillDirection::TopToBottom,
         "",
         0.2f,
         0.2f,
         {270, 300},
         {270, 400}},
        {"clockwise, a quarter", Engine::FillDirection::Clockwise, "", 0.25f, 0.25f, {370, 380}, {170, 380}},
        {"clockwise, three quarters",
         Engine::FillDirection::Clockwise,
         "",
         0.75f,
         0.75f,
         {170, 580},
         {170, 380}},
        {"a whole disc", Engine::FillDirection::None, "Circle", 1.0f, pi / 4.0f, {270, 480}, {75, 285}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        auto& canvas = world.MakeCanvas("Canvas");
        auto& image = world.MakeImage(canvas.GetSceneObject(), "Gauge", 140, 560, 800, 800, kRedColor);
        image.Fill = c.Fill;
        image.Sprite = c.Sprite;
        image.SetFillAmount(c.Amount);
        const Pixels frame = Draw(world);
        // Counting red pixels checks the whole area and not just the two samples. The tolerance of
        // 0.01 allows for 1600 of the 160000 pixels, room for edges that round either way.
        const int covered = frame.Count(70, 280, 470, 680, [](glm::ivec4 p) { return Dominant(p) == kRed; });
        EXPECT_NEAR(static_cast<float>(covered) / (400.0f * 400.0f), c.Covered, 0.01f);
        const int outsideRect =
            frame.Count(0, 0, kWidth, kHeight, [](glm::ivec4 p) { return Dominant(p) == kRed; }) - covered;
        EXPECT_EQ(outsideRect, 0);
        EXPECT_EQ(Dominant(frame.At(c.Inside.x, c.Inside.y)), kRed);
        EXPECT_TRUE(Near(frame.At(c.Outside.x, c.Outside.y), Background(), 1));
    }
}

TEST_F(RendererFrames, CanvasGroupsFadeTheirWidgets) {
    World world;
    auto& canvas = world.MakeCanvas("Canvas");
    // The group's alpha scales that of the widgets under it: opaque black at 0.5 lets half the
    // background through, so a channel of 100 would come out as 50.
    canvas.GetSceneObject().AddComponent<Engine::CanvasGroup>().Alpha = 0.5f;
    world.MakeImage(canvas.GetSceneObject(), "Black", 0, 0, 1080, 1920, glm::vec4(0, 0, 0, 1));
    const glm::ivec4 p = Draw(world).At(kWidth / 2, kHeight / 2);
    const glm::ivec3 half = glm::ivec3(glm::round(glm::vec3(Background()) * 0.5f));
    EXPECT_TRUE(Near(p, half, 2)) << RenderTest::Str(p);
}

TEST_F(RendererFrames, TheCameraOfAnotherWorldIsNotUsed) {
    World drawn;
    drawn.MakeMesh("Box", PrimitiveType::Box, {0, 0, 5}, kRedColor);
    // With its own camera off, this world must show only the clear colour. Both cameras are set up
    // by the same World type, so borrowing the other one would put the red box at the centre. The
    // other world has to be made after this one and live until Draw.
    drawn.Camera->enabled = false;
    World other; // its camera is the main camera now, but it belongs to other scenes
    const Pixels frame = Draw(drawn);
    EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), Background(), 1));
}

TEST_F(RendererFrames, FrameTimesAreRecordedPerFrame) {
    World world;
    for (int i = 0; i < 50; ++i)
        world.MakeMesh("Box", PrimitiveType::Box, {0, 0, 5.0f + static_cast<float>(i)}, kRedColor);
    // Render is called directly so that exactly three frames reach the timer; a frame drawn
    // earlier with this renderer would throw the count off.
    for (int frame = 0; frame < 3; ++frame) RendererUnderTest->Render(world.Scenes);
    const Engine::FrameTimer& timer = RendererUnderTest->GetFrameTimer();
    EXPECT_EQ(timer.GetFrameCount(), 3);
    EXPECT_GT(timer.GetLastMs(), 0.0);
    EXPECT_GE(timer.GetMaxMs(), timer.GetAverageMs());
}

TEST_F(RendererFrames, TheWindowsOwnFramebufferCanBeReadBack) {
    World world;
    world.MakeMesh("Box", PrimitiveType::Box, {0, 0, 5}, kRedColor);
    // A null target sends the frame to the window itself. The drawable's size need not be kWidth x
    // kHeight, so the samples below are placed by the size read back.
    RendererUnderTest->SetOffscreenTarget(nullptr);
    RendererUnderTest->Render(world.Scenes);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // The pixels are read before Present, because the back buffer's content is undefined after a
    // swap.
    SharedWindow()->ReadPixels(rgba, width, height);
    SharedWindow()->Present();
    EXPECT_EQ(glm::ivec2(width, height), SharedWindow()->GetDrawableSize());
    // Asserted before any pixel is looked up in the buffer. At four bytes per pixel, 540 x 960
    // would make 2073600 bytes.
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    Pixels frame{width, height, rgba};
    EXPECT_EQ(Dominant(frame.At(width / 2, height / 2)), kRed);
    EXPECT_TRUE(Near(frame.At(1, 1), Background(), 1));
}

} // namespace
