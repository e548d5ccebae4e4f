// Frame cost of the GL renderer at the phone-shaped 540 x 960 window: about 200 boxes on a ground
// plane, 20 world-space health bars and a screen of UI (images, a slider, a radial gauge, text).
// Skips when no window with an OpenGL 3.3 context can be made; run it under xvfb-run on a headless
// machine (Mesa's software GL).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/camera/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Rotation.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using namespace Engine;

// The window is made on the first call and kept until exit, so the benchmarks share one GL
// context. A failed attempt is remembered too: the static then holds null and later calls return
// null without a retry, so callers must test the result.
Window* SharedWindow() {
    static std::unique_ptr<Window> window = [] {
        // The terminal log is muted just for this attempt, since a machine without a display is an
        // expected case that the callers report through SkipWithError.
        Log::SetTerminalEnabled(false);
        WindowSettings settings;
        settings.Hidden = true;
        auto made = Window::Create(settings);
        Log::SetTerminalEnabled(true);
        return made;
    }();
    return window.get();
}

// With both anchors and the pivot at (0, 0), `at` is the offset of the rectangle's own zero corner
// from its parent's, and `size` is the full size because the anchors span no distance.
RectTransform& MakeRect(SceneManager& scenes, SceneObject& parent, const char* name, glm::vec2 at,
                        glm::vec2 size) {
    auto& rect = scenes.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0.0f, 0.0f};
    rect.AnchoredPosition = at;
    rect.SizeDelta = size;
    return rect;
}

// The benchmark's scene: the wall-and-field view of the game, in boxes.
struct Field {
    SceneManager Scenes;

    Field() {
        Screen::SetSize({540.0f, 960.0f});
        Scenes.CreateScene("Game");
        SceneObject& cameraObject = Scenes.CreateObject("Camera");
        // BM_GatherFrame reaches this camera through Camera::Main(), so the main-camera tag has to
        // be set.
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.GetTransform().SetPositionAndRotation({0, 14, -14}, Euler({40, 0, 0}));
        cameraObject.AddComponent<Camera>().SetViewportSize(540, 960);

        // Each call makes a new material, so there are three in all; the 200 boxes share `stone`
        // and `enemy` instead of holding one each.
        auto material = [](glm::vec4 c) { return std::make_shared<Material>(c); };
        auto ground = material({0.35f, 0.6f, 0.3f, 1});
        auto stone = material({0.6f, 0.6f, 0.65f, 1});
        auto enemy = material({0.8f, 0.2f, 0.2f, 1});
        SceneObject& plane = Scenes.CreateObject("Ground");
        plane.GetTransform().SetLocalScale({4, 1, 4});
        auto& planeRenderer = plane.AddComponent<MeshRenderer>();
        planeRenderer.Mesh = PrimitiveType::Plane;
        planeRenderer.Material = ground;
        for (int i = 0; i < 200; ++i) {
            SceneObject& box = Scenes.CreateObject("Box");
            // Twenty columns one unit apart, centred on x = 0, in ten rows two units apart from z
            // = -4 to 14. Box 30 is column 10 of row 1: x = 0.5, z = -2. The division i / 20 must
            // stay an integer one, done before the cast, or the rows would slant.
            const float x = static_cast<float>(i % 20) - 9.5f;
            const float z = static_cast<float>(i / 20) * 2.0f - 4.0f;
            box.GetTransform().SetPosition({x, 0.5f, z});
            auto& renderer = box.AddComponent<MeshRenderer>();
            renderer.Material = i % 10 == 0 ? enemy : stone;
            // One box in ten is an enemy with a bar: 20 bars, in columns 0 and 10 of each row.
            if (i % 10 == 0) {
                SceneObject& bar = Scenes.CreateObject("HealthBar", &box);
                bar.GetTransform().SetLocalPosition({0, 1.2f, 0});
                // At this scale the 100 x 16 canvas measures 1 x 0.16 world units, as wide as the
                // column spacing.
                bar.GetTransform().SetLocalScale(glm::vec3(0.01f));
                bar.AddComponent<Canvas>().RenderMode = CanvasRenderMode::WorldSpace;
                bar.AddComponent<RectTransform>().SizeDelta = {100, 16};
                auto& back = MakeRect(Scenes, bar, "Back", {0, 0}, {0, 0});
                back.StretchToParent();
                back.GetSceneObject().AddComponent<Image>().Color = {0.1f, 0.1f, 0.1f, 1};
                auto& fill = MakeRect(Scenes, back.GetSceneObject(), "Fill", {0, 0}, {0, 0});
                fill.StretchToParent();
                fill.GetSceneObject().AddComponent<Image>().Color = {0.9f, 0.1f, 0.1f, 1};
                auto& slider = back.GetSceneObject().AddComponent<Slider>();
                slider.SetFillRect(&fill);
                slider.SetValue(0.7f);
            }
        }

        SceneObject& hud = Scenes.CreateObject("Hud");
        hud.AddComponent<Canvas>();
        for (int i = 0; i < 8; ++i) {
            auto& button =
                MakeRect(Scenes, hud, "Button", {40.0f + 130.0f * static_cast<float>(i), 60}, {110, 110});
            button.GetSceneObject().AddComponent<Image>().Color = {0.2f, 0.4f, 0.9f, 1};
        }
        auto& ring =
            MakeRect(Scenes, hud, "Reload", {440, 900}, {200, 200}).GetSceneObject().AddComponent<Image>();
        ring.Sprite = "Circle";
        ring.Fill = FillDirection::Clockwise;
        ring.SetFillAmount(0.65f);
        const char* labels[] = {"LEVEL 3", "COINS 1250", "WAVE 2 / 5", "TAP TO SHOOT"};
        for (int i = 0; i < 4; ++i) {
            auto& label =
                MakeRect(Scenes, hud, "Label", {90, 1700.0f - 120.0f * static_cast<float>(i)}, {900, 100})
                    .GetSceneObject()
                    .AddComponent<Text>();
            label.Content = labels[i];
            label.FontSize = 64;
            label.Color = {1, 1, 1, 1};
        }
    }
    // The screen size is shared by the whole process, so it is set to a fixed 1080 x 1920 here,
    // not to whatever the constructor found.
    ~Field() { Screen::SetSize({1080.0f, 1920.0f}); }
};

void BM_RenderFrame(benchmark::State& state) {
    Window* window = SharedWindow();
    if (!window) {
        state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run)");
        return;
    }
    Field field;
    // Declared after the field, so the renderer is destroyed first, while the scenes it drew still
    // exist.
    auto renderer = Renderer::Create(*window);
    if (!renderer) {
        state.SkipWithError("the renderer could not be built");
        return;
    }
    for (int i = 0; i < 10; ++i) renderer->Render(field.Scenes); // warm-up: buffers and text textures
    renderer->Finish();
    for (auto _ : state) {
        renderer->Render(field.Scenes);
        renderer->Finish(); // include the rasterisation, not only the CPU side
    }
    // The average comes from the renderer's own frame timer, while the two counts describe the
    // last frame rendered. If a count drops between runs, a lower time may mean less work and not
    // a faster renderer.
    state.counters["cpu_ms"] = renderer->GetFrameTimer().GetAverageMs();
    state.counters["meshes"] =
        static_cast<double>(renderer->GetDrawList().GetOpaque(PrimitiveType::Box).size());
    state.counters["ui_quads"] = renderer->GetDrawList().GetUiQuadCount();
}
// Measured by wall clock, because work done on the GPU or in driver threads does not show in this
// thread's CPU time.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: clearing and finishing an empty frame at the same size.
void BM_EmptyFrame(benchmark::State& state) {
    Window* window = SharedWindow();
    if (!window) {
        state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run)");
        return;
    }
    SceneManager scenes;
    scenes.CreateScene("Empty");
    auto renderer = Renderer::Create(*window);
    for (auto _ : state) {
        renderer->Render(scenes);
        renderer->Finish();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times only the CPU step that turns the scenes into a draw list. It needs no window, so it also
// runs where the other two skip. The view is made once because the camera stays put, and one list
// is reused for all iterations.
void BM_GatherFrame(benchmark::State& state) {
    Field field;
    DrawList list;
    const ViewParams view = ViewParams::Make(Camera::Main(), 540, 960);
    for (auto _ : state) {
        list.Gather(field.Scenes, view, nullptr);
        benchmark::DoNotOptimize(list.GetUiQuadCount());
    }
}
BENCHMARK(BM_GatherFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
