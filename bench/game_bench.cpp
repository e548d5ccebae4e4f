// The real game: a frame of the game scene rendered at 540 x 960 (the start screen over the first
// level, then gameplay), and headless game frames of a running level. Render benchmarks skip when no
// OpenGL 3.3 window can be made; run them under xvfb-run on a headless machine (Mesa's software GL).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/lib/GameHarness.h"
#include "platform/camera/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/Log.h"
#include "platform/ui/Screen.h"

namespace {

// A game booted to its start screen (or, with `play`, tapped into gameplay).
std::unique_ptr<App::GameHarness> StartedGame(bool play) {
    Engine::Log::SetTerminalEnabled(false);
    auto game = std::make_unique<App::GameHarness>();
    if (!game->Boot() || !game->RunUntil([&] { return game->ScreenShown("StartScreen"); }, 10.0)) return nullptr;
    game->Advance(0.5);
    if (play) {
        game->Click("StartScreen");
        game->Advance(0.5);
    }
    return game;
}

void RenderGameScene(benchmark::State& state, bool play) {
    Engine::WindowSettings settings;
    settings.Hidden = true;
    auto window = Engine::Window::Create(settings);
    if (!window) {
        state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run)");
        return;
    }
    auto renderer = Engine::Renderer::Create(*window);
    auto game = StartedGame(play);
    if (!renderer || !game) {
        state.SkipWithError("the renderer or the game could not be started");
        return;
    }
    Engine::Screen::SetSize({540.0f, 960.0f});
    if (Engine::Camera* camera = Engine::Camera::Main()) camera->SetViewportSize(540, 960);
    for (int i = 0; i < 10; ++i) renderer->Render(game->GetRuntime().GetScenes()); // warm-up
    renderer->Finish();
    for (auto _ : state) {
        game->GetRuntime().Frame();
        renderer->Render(game->GetRuntime().GetScenes());
        renderer->Finish(); // include the rasterisation
    }
    state.counters["render_cpu_ms"] = renderer->GetFrameTimer().GetAverageMs();
}

void BM_GameSceneStartScreen(benchmark::State& state) { RenderGameScene(state, false); }
BENCHMARK(BM_GameSceneStartScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameSceneGameplay(benchmark::State& state) { RenderGameScene(state, true); }
BENCHMARK(BM_GameSceneGameplay)->Unit(benchmark::kMillisecond)->UseRealTime();

// One headless frame of the whole game (every system group, physics, navigation, UI) during play.
void BM_HeadlessGameFrame(benchmark::State& state) {
    auto game = StartedGame(true);
    if (!game) {
        state.SkipWithError("the game could not be started");
        return;
    }
    for (auto _ : state) game->GetRuntime().Frame();
}
BENCHMARK(BM_HeadlessGameFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
