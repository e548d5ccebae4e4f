// Drawing a steady scene allocates nothing per frame, and drawing changes nothing in the scenes: a
// run with a renderer ends in the same state as one without.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Loop.h"
#include "platform/ui/Slider.h"

// The sanitizers bring their own allocator, which must not be replaced: there the allocation count is
// not available and that test is skipped.
#if defined(__SANITIZE_ADDRESS__)
#define RAMPART_COUNT_ALLOCATIONS 0
#else
#define RAMPART_COUNT_ALLOCATIONS 1
#endif

#if RAMPART_COUNT_ALLOCATIONS
#include "support/AllocationCounting.h"
#endif

namespace {

using Engine::PrimitiveType;
using RenderTest::GlTest;
using RenderTest::World;

// A busy scene: meshes of every kind, a trail, particles and a screen of UI with text and a slider.
struct BusyScene {
    World Stage;
    Engine::Loop Loop{Stage.Scenes};
    Engine::SceneObject* Arrow = nullptr;
    Engine::ParticleSystem* Sparks = nullptr;
    int Frame = 0;

    BusyScene() {
        for (int i = 0; i < 60; ++i) {
            const auto mesh = static_cast<PrimitiveType>(i % Engine::kPrimitiveTypeCount);
            Stage.MakeMesh(
                "Mesh", mesh, {static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) - 4.0f, 12},
                glm::vec4(0.2f + 0.01f * static_cast<float>(i), 0.5f, 0.3f, i % 7 == 0 ? 0.5f : 1.0f));
        }
        Arrow = &Stage.Scenes.CreateObject("Arrow");
        Arrow->AddComponent<Engine::TrailRenderer>().MinVertexDistance = 0.0f;
        Engine::SceneObject& sparks = Stage.Scenes.CreateObject("Sparks");
        sparks.GetTransform().SetPosition({0, 0, 8});
        Sparks = &sparks.AddComponent<Engine::ParticleSystem>();
        Sparks->RateOverTime = 200.0f;

        auto& canvas = Stage.MakeCanvas("Hud");
        Stage.MakeText(canvas.GetSceneObject(), "Title", 90, 1600, 900, 200, "RAMPART", 120, glm::vec4(1));
        Stage.MakeText(canvas.GetSceneObject(), "Coins", 90, 1400, 900, 100, "COINS 125", 60,
                       glm::vec4(1, 1, 0, 1));
        auto& bar = Stage.MakeRect(canvas.GetSceneObject(), "Bar", 140, 100, 800, 60);
        bar.GetSceneObject().AddComponent<Engine::Image>().Color = {0.2f, 0.2f, 0.2f, 1};
        auto& fill = Stage.MakeRect(bar.GetSceneObject(), "Fill", 0, 0, 0, 0);
        fill.StretchToParent();
        fill.GetSceneObject().AddComponent<Engine::Image>().Color = {0, 1, 0, 1};
        auto& slider = bar.GetSceneObject().AddComponent<Engine::Slider>();
        slider.SetFillRect(&fill);
        slider.SetValue(0.6f);
        auto& ring =
            Stage.MakeImage(canvas.GetSceneObject(), "Ring", 400, 700, 280, 280, glm::vec4(1, 0.5f, 0, 1));
        ring.Sprite = "Circle";
        ring.Fill = Engine::FillDirection::Clockwise;
        ring.SetFillAmount(0.3f);
    }
    // One game frame: the arrow moves, the sparks fly, the engine ticks.
    void Step() {
        ++Frame;
        Arrow->GetTransform().SetPosition({-2.0f + 0.05f * static_cast<float>(Frame % 80), 1, 6});
        Sparks->Simulate(1.0f / 60.0f);
        Loop.Tick();
    }
};

using SteadyFrames = GlTest;

TEST_F(SteadyFrames, AllocateNothingOnceWarm) {
    if (!RAMPART_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    BusyScene scene;
    for (int i = 0; i < 100; ++i) { // long enough for every buffer to reach its size
        scene.Step();
        RendererUnderTest->Render(scene.Stage.Scenes);
    }
    RendererUnderTest->Finish();
    long made = 0;
#if RAMPART_COUNT_ALLOCATIONS
    TestAllocations::Scope count;
    for (int i = 0; i < 20; ++i) RendererUnderTest->Render(scene.Stage.Scenes);
    made = count.Stop();
#endif
    RendererUnderTest->Finish();
    EXPECT_EQ(made, 0);
    EXPECT_GT(RendererUnderTest->GetDrawList().GetParticles().size(), 0u);
    EXPECT_GT(RendererUnderTest->GetDrawList().GetTrailTriangles().size(), 0u);
}

TEST_F(SteadyFrames, DrawingChangesNothingInTheScenes) {
    BusyScene drawn;
    BusyScene headless;
    for (int i = 0; i < 40; ++i) {
        drawn.Step();
        RendererUnderTest->Render(drawn.Stage.Scenes);
        RendererUnderTest->Render(drawn.Stage.Scenes); // an extra frame must not matter either
        headless.Step();
    }
    const auto& a = *drawn.Arrow->GetComponent<Engine::TrailRenderer>();
    const auto& b = *headless.Arrow->GetComponent<Engine::TrailRenderer>();
    ASSERT_EQ(a.GetPointCount(), b.GetPointCount());
    for (int i = 0; i < a.GetPointCount(); ++i) {
        EXPECT_EQ(a.GetPoint(i).Position, b.GetPoint(i).Position);
        EXPECT_EQ(a.GetPoint(i).Time, b.GetPoint(i).Time);
    }
    ASSERT_EQ(drawn.Sparks->GetParticleCount(), headless.Sparks->GetParticleCount());
    EXPECT_EQ(drawn.Stage.Scenes.GetObjectCount(), headless.Stage.Scenes.GetObjectCount());
}

} // namespace

#if RAMPART_COUNT_ALLOCATIONS
#pragma GCC diagnostic pop
#endif
#undef RAMPART_COUNT_ALLOCATIONS
