// UI text drawn through SDL2_ttf (skipped without a display): where labels land, wrapping, the
// texture cache, world-space labels and a missing font.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "RenderTestSupport.h"

namespace {

using RenderTest::Background;
using RenderTest::Dominant;
using RenderTest::GlTest;
using RenderTest::kHeight;
using RenderTest::kWidth;
using RenderTest::Near;
using RenderTest::Pixels;
using RenderTest::World;

// The box around every pixel that is not background (empty when there is none).
struct Box {
    // The limits start reversed so that the first ink pixel sets all four. While Count is 0 they
    // describe no box: MinX is INT_MAX and MaxX is INT_MIN, and subtracting one from the other
    // would overflow int.
    int MinX = INT_MAX, MinY = INT_MAX, MaxX = INT_MIN, MaxY = INT_MIN;
    int Count = 0;
};
// The tolerance of 8 leaves out the faintest antialiased edges, so the box can be slightly tighter
// than the glyphs. Both ends are inclusive: ink in columns 45 to 47 gives MinX 45 and MaxX 47.
Box InkBox(const Pixels& frame) {
    Box box;
    for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < frame.Width; ++x) {
            if (Near(frame.At(x, y), Background(), 8)) continue;
            box.MinX = std::min(box.MinX, x);
            box.MaxX = std::max(box.MaxX, x);
            box.MinY = std::min(box.MinY, y);
            box.MaxY = std::max(box.MaxY, y);
            ++box.Count;
        }
    }
    return box;
}

// A label in canvas x 90..990, y 860..1060 of a 1080 x 1920 screen: target pixels x 45..495,
// y 430..530 (a 75-pixel line at font size 150).
struct Board {
    World Stage;
    // Points at the component inside Stage, which owns it; tests change the label through it
    // between frames.
    Engine::Text* Label = nullptr;
    Board(const std::string& content, Engine::TextAlignment alignment) {
        auto& canvas = Stage.MakeCanvas("Canvas");
        Label = &Stage.MakeText(canvas.GetSceneObject(), "Label", 90, 860, 900, 200, content, 150.0f,
                                glm::vec4(1));
        Label->Alignment = alignment;
    }
};

using TextDrawing = GlTest;

TEST_F(TextDrawing, LabelsLandInsideTheirRectAsAligned) {
    struct Case {
        const char* Name;
        Engine::TextAlignment Alignment;
        // Each pair is a lowest and a highest allowed value, not a point. For the lower right
        // label, MaxX {478, 495} means that the ink must end within 17 pixels of the rect's right
        // edge.
        glm::ivec2 MinX, MinY, MaxX, MaxY; // allowed ranges of the ink box
    };
    const Case cases[] = {
        {"upper left", Engine::TextAlignment::UpperLeft, {45, 60}, {430, 450}, {100, 400}, {450, 500}},
        {"middle centre", Engine::TextAlignment::MiddleCenter, {60, 200}, {440, 470}, {340, 480}, {490, 520}},
        {"lower right", Engine::TextAlignment::LowerRight, {100, 400}, {450, 500}, {478, 495}, {500, 530}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Board board("RAMPART", c.Alignment);
        const Box ink = InkBox(Draw(board.Stage));
        // Asserted first, because the limits of an empty box would make the range checks below
        // fail with misleading numbers.
        ASSERT_GT(ink.Count, 1000) << "the label was not drawn";
        EXPECT_THAT(ink.MinX, testing::AllOf(testing::Ge(c.MinX.x), testing::Le(c.MinX.y)));
        EXPECT_THAT(ink.MinY, testing::AllOf(testing::Ge(c.MinY.x), testing::Le(c.MinY.y)));
        EXPECT_THAT(ink.MaxX, testing::AllOf(testing::Ge(c.MaxX.x), testing::Le(c.MaxX.y)));
        EXPECT_THAT(ink.MaxY, testing::AllOf(testing::Ge(c.MaxY.x), testing::Le(c.MaxY.y)));
        if (c.Alignment == Engine::TextAlignment::MiddleCenter) {
            EXPECT_NEAR((ink.MinX + ink.MaxX) / 2, kWidth / 2, 6);
        }
    }
}

TEST_F(TextDrawing, TextTakesItsColourAndLongTextWrapsInsideItsRect) {
    Board board("RED", Engine::TextAlignment::MiddleCenter);
    board.Label->Color = {1, 0, 0, 1};
    const Pixels frame = Draw(board.Stage);
    // A red value above 230 picks out pixels the glyphs cover almost fully; blended edge pixels
    // are left out of the count.
    EXPECT_GT(frame.Count(45, 430, 495, 530, [](glm::ivec4 p) { return Dominant(p) == 0 && p.r > 230; }),
              300);

    board.Label->Color = glm::vec4(1);
    board.Label->Content = "A LONG TITLE THAT CANNOT FIT";
    const Box ink = InkBox(Draw(board.Stage));
    EXPECT_GE(ink.MinX, 45);
    EXPECT_LE(ink.MaxX, 495);
    // A single line is 75 pixels high, so ink taller than 115 needs a second one. That is already
    // more than the rect's 100 pixels, so only the horizontal limits are checked: wrapping bounds
    // the width, not the height.
    EXPECT_GT(ink.MaxY - ink.MinY, 75 + 40) << "more than one line";
}

TEST_F(TextDrawing, TexturesAreMadeOncePerStringAndSizeAndReused) {
    Board board("SCORE 10", Engine::TextAlignment::MiddleCenter);
    Engine::TextCache& cache = RendererUnderTest->GetTextCache();
    for (int frame = 0; frame < 3; ++frame) RendererUnderTest->Render(board.Stage.Scenes);
    EXPECT_EQ(cache.GetRasterizeCount(), 1);
    board.Label->Color = {0, 1, 0, 0.5f}; // colour and alpha are applied when drawing
    RendererUnderTest->Render(board.Stage.Scenes);
    EXPECT_EQ(cache.GetRasterizeCount(), 1);
    // A new string and then a new size each add one texture, for 2 and then 3, while the colour
    // change above adds none. The old entries are still held at this point, so the entry count
    // matches the rasterize count.
    board.Label->Content = "SCORE 11";
    RendererUnderTest->Render(board.Stage.Scenes);
    EXPECT_EQ(cache.GetRasterizeCount(), 2);
    board.Label->FontSize = 100.0f;
    RendererUnderTest->Render(board.Stage.Scenes);
    EXPECT_EQ(cache.GetRasterizeCount(), 3);
    EXPECT_EQ(cache.GetEntryCount(), 3);
    // Strings no longer shown are freed after a while; the one on screen stays.
    for (int frame = 0; frame <= Engine::TextCache::kEvictAfterFrames + 1; ++frame) {
        // The loop runs kEvictAfterFrames + 2 times, enough for the entry replaced last to expire
        // too. The rasterize count staying at 3 shows that the visible string was kept and not
        // freed and made again.
        RendererUnderTest->Render(board.Stage.Scenes);
    }
    EXPECT_EQ(cache.GetEntryCount(), 1);
    EXPECT_EQ(cache.GetRasterizeCount(), 3);
}

TEST_F(TextDrawing, WorldSpaceLabelsAreDrawnFacingTheCamera) {
    World world;
    Engine::SceneObject& panel = world.Scenes.CreateObject("Crit");
    panel.GetTransform().SetPosition({0, 0, 5});
    // The scale turns the 200 x 60 rect into 2 x 0.6 m and the font size of 50 into half a metre.
    panel.GetTransform().SetLocalScale(glm::vec3(0.01f));
    panel.AddComponent<Engine::Canvas>().RenderMode = Engine::CanvasRenderMode::WorldSpace;
    panel.AddComponent<Engine::RectTransform>().SizeDelta = {200, 60};
    auto& rect = world.MakeRect(panel, "Label", 0, 0, 0, 0);
    rect.StretchToParent();
    auto& label = rect.GetSceneObject().AddComponent<Engine::Text>();
    label.Content = "CRIT!";
    label.FontSize = 50.0f;
    label.Color = {1, 1, 0, 1};
    const Box ink = InkBox(Draw(world));
    ASSERT_GT(ink.Count, 200);
    EXPECT_NEAR((ink.MinX + ink.MaxX) / 2, kWidth / 2, 8);
    // Looser than the horizontal check: capitals leave the line's descender space empty, so their
    // ink need not be centred in the line.
    EXPECT_NEAR((ink.MinY + ink.MaxY) / 2, kHeight / 2, 12);
}

TEST_F(TextDrawing, AMissingFontFallsBackToTheSecondFont) {
    Engine::RendererSettings settings;
    settings.FontPath = "/nonexistent/fonts/Missing.ttf";
    Engine::Log::ScopedCapture log;
    // The capture is already in place here, so the report is counted whether it comes while the
    // renderer is made or at the first draw.
    MakeRenderer(settings);
    Board board("RAMPART", Engine::TextAlignment::MiddleCenter);
    const Pixels frame = Draw(board.Stage);
    EXPECT_EQ(log.Count("/nonexistent/fonts/Missing.ttf"), 1);
    EXPECT_GT(frame.Count(45, 430, 495, 530, [](glm::ivec4 p) { return !Near(p, Background(), 8); }), 200);
}

TEST_F(TextDrawing, AMissingFontIsReportedOnceAndOnlyTheTextIsSkipped) {
    Engine::RendererSettings settings;
    settings.FontPath = "/nonexistent/fonts/Missing.ttf";
    settings.FallbackFontPath = "/nonexistent/fonts/AlsoMissing.ttf";
    Engine::Log::ScopedCapture log;
    MakeRenderer(settings);
    Board board("RAMPART", Engine::TextAlignment::MiddleCenter);
    // Joins the canvas that Board made, found by its name. The swatch covers target x 0..50, y
    // 910..960, clear of the label's rect, so it cannot add to the count of text pixels there.
    board.Stage.MakeImage(*board.Stage.Scenes.GetSceneAt(0).FindRoot("Canvas"), "Swatch", 0, 0, 100, 100,
                          glm::vec4(1, 0, 0, 1));
    Pixels frame;
    for (int i = 0; i < 3; ++i) frame = Draw(board.Stage);
    // Three frames were drawn, so a report per frame would give 3. The fallback's path does not
    // contain this one, as "Also" comes before "Missing", and so its own report is not counted.
    EXPECT_EQ(log.Count("/nonexistent/fonts/Missing.ttf"), 1);
    EXPECT_EQ(frame.Count(45, 430, 495, 530, [](glm::ivec4 p) { return !Near(p, Background(), 8); }), 0);
    EXPECT_EQ(Dominant(frame.At(20, kHeight - 20)), 0) << "the rest of the UI is still drawn";
}

} // namespace
