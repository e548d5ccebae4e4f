// The real game: a frame of the game scene rendered at 540 x 960 (the start screen over the first
// level, then gameplay), and headless game frames of a running level. Render benchmarks skip when no
// OpenGL 3.3 window can be made; run them under xvfb-run on a headless machine (Mesa's software GL).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/lib/GameHarness.h"
#include "app/lib/StateDump.h"
#include "core/ecs/EcsStartup.h"
#include "game/enemy/Components.h"
#include "platform/ecs/World.h"
#include "game/level/InteractionComponents.h"
#include "game/shooting/Components.h"
#include "platform/scene/SceneManager.h"
#include "view/SceneView.h"

#include "support/AllocationCounting.h"
#include "platform/camera/Camera.h"
#include "platform/nav/RecastNavBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/Log.h"
#include "platform/ui/Screen.h"

namespace {

void ReportCrowd(benchmark::State& state, App::GameHarness& game);

// A game booted to its start screen (or, with `play`, tapped into gameplay).
std::unique_ptr<App::GameHarness> StartedGame(bool play) {
    Engine::Log::SetTerminalEnabled(false);
    auto game = std::make_unique<App::GameHarness>();
    if (!game->Boot()) return nullptr;
    if (!play) return game->RunUntil([&] { return game->ScreenShown("StartScreen"); }, 10.0) ? std::move(game) : nullptr;
    if (!game->TapIntoPlay()) return nullptr;
    game->Advance(0.5);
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
    ReportCrowd(state, *game);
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
    ReportCrowd(state, *game);
}
BENCHMARK(BM_HeadlessGameFrame)->Unit(benchmark::kMicrosecond);

// Game seconds simulated per wall-clock second while a scripted thumb plays and wins level 1, as in a
// fresh process: the level's navigation surface is baked anew (no kept bake). Also reported: the bake's
// share, and the rate of the play itself without it (booting the game is outside the measurement).
void BM_Level1Simulation(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Log::SetTerminalEnabled(false);
        Engine::RecastNavBackend::ClearBakeCache();
        App::GameHarness game;
        if (!game.Boot() || !game.PlayScript(std::string(RAMPART_SOURCE_DIR) + "/scripts/play/level1.json")) {
            state.SkipWithError("the game could not be started");
            return;
        }
        const double bakedBefore = Engine::RecastNavBackend::GetFreshBakeSeconds();
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        while (!game.ScreenShown("BonusChoiceScreen") && frames < 60 * 120) {
            game.GetRuntime().Frames(60);
            frames += 60;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double bake = Engine::RecastNavBackend::GetFreshBakeSeconds() - bakedBefore;
        state.counters["game_seconds"] = frames / 60.0;
        state.counters["x_real_time"] = frames / 60.0 / wall;
        state.counters["bake_ms"] = bake * 1e3;
        state.counters["x_real_time_play"] = frames / 60.0 / (wall - bake);
        ReportCrowd(state, game);
    }
}
BENCHMARK(BM_Level1Simulation)->Unit(benchmark::kMillisecond)->Iterations(3);

// A crowded level: `enemies` enemies (ten of them carrying ladders) of which many climb or stand on the
// wall, the archer harmless and unkillable and the enemies unkillable too, so the crowd stays the same
// however long the benchmark runs; about 50 arrows kept in flight. Counts the C++ heap allocations of
// a frame (arrows hitting and landing, contacts beginning and ending).
class Crowd {
public:
    static constexpr int kLadderCarriers = 10;
    static constexpr int kMaxWave = 500; // the most enemies content may put in one wave

    // `walkSpeed` > 0: the walkers go at that speed instead of the content's.
    explicit Crowd(int enemies, float walkSpeed = 0.0f)
        : _root(std::filesystem::temp_directory_path() /
                ("rampart-bench-crowd-" + std::to_string(enemies) + (walkSpeed > 0.0f ? "-slow-" : "-") +
                 std::to_string(::getpid()))) {
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", _root / "content",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        Replace("config/game.json", R"("PlayerDamage": 25)", R"("PlayerDamage": 0.001)");
        Replace("config/game.json", R"("PlayerHP": 100)", R"("PlayerHP": 1000000000)");
        Replace("config/game.json", R"({"Type": "Simple", "HP": 50,)", R"({"Type": "Simple", "HP": 1000000000,)");
        if (walkSpeed > 0.0f)
            Replace("config/game.json", R"({"Type": "Simple", "HP": 1000000000, "Speed": 2.5,)",
                    R"({"Type": "Simple", "HP": 1000000000, "Speed": )" + std::to_string(walkSpeed) + ",");
        Replace("config/game.json", R"({"Type": "Ladder", "HP": 60,)", R"({"Type": "Ladder", "HP": 1000000000,)");
        // The archer keeps its trigger but no longer dies of an enemy's touch, and never knocks a
        // ladder over (a falling ladder takes its climbers and crushes the enemies under it).
        Replace("config/game.json", R"("LadderStayToActivate": 1.8)", R"("LadderStayToActivate": 1000000000)");
        Replace("templates/player/archer.json", R"("_components": [{"object": ".", "type": "DieOnEnemyTrigger"}],)",
                R"("_components": [],)");
        Replace("templates/player/archer.json", ",\n    {\"type\": \"DieOnEnemyTrigger\"}", "");
        // Level 1's tutorial holds the waves back until its own enemies are shot; the crowd has none.
        Replace("templates/levels/level_1.json",
                R"("_components": [
        {
          "object": ".",
          "type": "TutorialLevelComponent"
        }
      ],)",
                R"("_components": [],)");
        const std::string level = Read("templates/levels/level_1.json");
        const std::regex waves(R"re("Waves": \[[^\]]*\])re");
        const int carriers = std::min(enemies, kLadderCarriers);
        // A wave holds at most kMaxWave enemies: the rest follow in further waves at once.
        std::string list = R"("Waves": [{"EnemyTemplateRef": "templates/enemies/enemy_ladder", "SpawnCount": )" +
                           std::to_string(carriers) + R"(, "NextWaveWaitTime": 0})";
        for (int left = enemies - carriers; left > 0; left -= kMaxWave)
            list += R"(, {"EnemyTemplateRef": "templates/enemies/enemy_simple", "SpawnCount": )" +
                    std::to_string(std::min(left, kMaxWave)) + R"(, "NextWaveWaitTime": 0})";
        Write("templates/levels/level_1.json", std::regex_replace(level, waves, list + "]"));
    }
    ~Crowd() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    std::string Content() const { return (_root / "content").string(); }

private:
    std::string Read(const std::string& file) {
        std::ifstream in(_root / "content" / file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(_root / "content" / file) << text; }
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = Read(file);
        const auto at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error(file + " no longer holds " + from);
        text.replace(at, from.size(), to);
        Write(file, text);
    }
    std::filesystem::path _root;
};

constexpr double SpawnGap = 0.1; // seconds between two enemies of a wave
constexpr float kSpreadWalkSpeed = 0.15f; // m/s of the walkers in the spread crowd

// What a game benchmark measured: the crowd it ran with, so that a changed crowd shows in the figures.
void ReportCrowd(benchmark::State& state, App::GameHarness& game) {
    namespace E = Modules::RP::Enemy::Components;
    namespace S = Modules::RP::Shooting::Components;
    Ecs::World* world = App::FindGameWorld(game.GetRuntime());
    if (!world) return;
    state.counters["enemies"] = world->GetPool<E::Enemy>().Count();
    state.counters["arrows_flying"] = world->Filter<Ecs::Inc<S::Bullet>, Ecs::Exc<S::InPoolTag>>().Count();
    if (const Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current())
        state.counters["pairs"] = physics->GetStats().BroadphasePairs;
}

// Keeps about `arrows` arrows in flight, shot from `shootPoint` at enemies out in the field (the
// farther half of the crowd, in turn). From above the crowd they fly their full curve; from the
// archer's own point in the midst of the enemies on the wall most hit at once. `cursor` picks the next
// target; each run starts its own at 0, so a run's shots do not depend on how many frames the runs
// before it made. Returns the shots made.
int KeepArrowsFlying(Ecs::World& world, int arrows, glm::vec3 shootPoint, std::size_t& cursor) {
    namespace S = Modules::RP::Shooting::Components;
    const int flying = world.Filter<Ecs::Inc<S::Bullet>, Ecs::Exc<S::InPoolTag>>().Count();
    auto& enemies = world.Filter<Ecs::Inc<Modules::RP::Enemy::Components::Enemy, Modules::ViewHub::SceneView>>();
    static std::vector<std::pair<float, int>> targets;
    targets.clear();
    for (int enemy : enemies) {
        const glm::vec3 at = world.Get<Modules::ViewHub::SceneView>(enemy).Transform->GetPosition();
        targets.emplace_back(glm::length(at - shootPoint), enemy);
    }
    std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const std::size_t farther = (targets.size() + 1) / 2;
    int shots = 0;
    for (; shots < arrows - flying && farther > 0; ++shots) {
        const int enemy = targets[cursor++ % farther].second;
        auto& view = world.Get<Modules::ViewHub::SceneView>(enemy);
        auto& shot = world.Add<S::ShotSignal>(world.NewEntity());
        shot.ShootPoint = shootPoint;
        shot.Target = view.Transform;
        shot.TargetPosition = view.Transform->GetPosition();
        shot.TargetEntity = world.PackEntity(enemy);
    }
    return shots;
}

// Microseconds per frame of each loop hook, scene pass and ECS system, largest first.
void PrintProfile(App::GameHarness& game, double frames) {
    std::vector<std::pair<std::string, double>> rows = game.GetRuntime().GetLoop().GetProfile();
    for (auto* startup : game.GetRuntime().GetScenes().FindObjectsOfType<Modules::Root::ECS::EcsStartup>()) {
        if (startup->GetSystems()) startup->GetSystems()->CollectProfile(rows, "update");
        if (startup->GetFixedUpdateSystems()) startup->GetFixedUpdateSystems()->CollectProfile(rows, "fixed");
    }
    Ecs::Systems::SetProfiling(false);
    game.GetRuntime().GetLoop().SetProfiling(false);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [name, seconds] : rows) {
        const double us = seconds * 1e6 / frames;
        if (us >= 1.0) std::fprintf(stderr, "%9.1f us  %s\n", us, name.c_str());
    }
}

// Seconds so far of each loop hook, scene pass and ECS system (profiling on).
std::vector<std::pair<std::string, double>> ProfileRows(App::GameHarness& game) {
    std::vector<std::pair<std::string, double>> rows = game.GetRuntime().GetLoop().GetProfile();
    for (auto* startup : game.GetRuntime().GetScenes().FindObjectsOfType<Modules::Root::ECS::EcsStartup>()) {
        if (startup->GetSystems()) startup->GetSystems()->CollectProfile(rows, "update");
        if (startup->GetFixedUpdateSystems()) startup->GetFixedUpdateSystems()->CollectProfile(rows, "fixed");
    }
    return rows;
}

// This thread's CPU seconds: per-frame figures that a busy, shared machine's preemptions leave alone.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The argument is the number of enemies. Reported: the mean wall time of a frame (frame_us), the
// median and 99th percentile of a frame's CPU time (frame_median_us, frame_p99_us), the median per
// enemy, heap allocations per frame and the crowd. `shootHeight`: where the arrows start (9: above the crowd,
// arrows in flight; 5.5: the archer's shooting point on the wall top among the enemies there, an arrow
// storm of hits and returns). `spread`: the walkers are slow, so the crowd stands strung out across the
// field from the spawn line (only the ladder carriers reach the wall), as waves arriving do in play (with the archer unkillable the
// fast crowd ends up packed on the wall top, a pile-up a game where enemies' strikes kill the archer
// does not reach).
void BM_CrowdedGameFrame(benchmark::State& state, float shootHeight, bool spread = false) {
    const glm::vec3 shootPoint{0.0f, shootHeight, 0.2f};
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count, spread ? kSpreadWalkSpeed : 0.0f);
    Engine::Log::SetTerminalEnabled(false);
    App::GameHarness game(crowd.Content());
    if (!game.Boot() || !game.TapIntoPlay()) {
        state.SkipWithError("the game could not be started");
        return;
    }
    // Every wave out (one enemy each 0.1 s), the crowd at and on the wall.
    game.Advance(count * SpawnGap + (spread ? 0.0 : 25.0));
    Ecs::World* world = App::FindGameWorld(game.GetRuntime());
    if (!world) {
        state.SkipWithError("no game world");
        return;
    }
    std::size_t cursor = 0;
    // Warm: the pools of arrows and effects, and the lists of touches and events, at their working
    // size (a crowd's busiest moments come now and then: a short warm-up leaves rare growths).
    for (int i = 0; i < 1800; ++i) {
        KeepArrowsFlying(*world, 50, shootPoint, cursor);
        game.GetRuntime().Frame();
    }
    // RAMPART_BENCH_PROFILE=1 prints where the measured frames spent their time.
    const bool profile = std::getenv("RAMPART_BENCH_PROFILE") != nullptr;
    if (profile) {
        Ecs::Systems::SetProfiling(true);
        game.GetRuntime().GetLoop().SetProfiling(true);
    }
    if (std::getenv("RAMPART_BENCH_TRACE_ALLOCATIONS")) { // call stacks of the allocations of 2400 warm frames
        for (int i = 0; i < 3000; ++i) {
            KeepArrowsFlying(*world, 50, shootPoint, cursor);
            TestAllocations::Tracing = i >= 600;
            game.GetRuntime().Frame();
            TestAllocations::Tracing = false;
        }
    }
    // RAMPART_BENCH_SPIKES=<microseconds> prints where each measured frame slower than that went.
    const char* spikeEnv = std::getenv("RAMPART_BENCH_SPIKES");
    const bool spikes = spikeEnv != nullptr;
    const double spikeSeconds = spikes ? std::atof(spikeEnv) * 1e-6 : 0.0;
    std::vector<std::pair<std::string, double>> spikeRows;
    if (spikes) {
        Ecs::Systems::SetProfiling(true);
        game.GetRuntime().GetLoop().SetProfiling(true);
        spikeRows = ProfileRows(game);
    }
    namespace E = Modules::RP::Enemy::Components;
    const int crowdBefore = world->GetPool<E::Enemy>().Count();
    std::int64_t allocations = 0;
    double frameSeconds = 0.0;
    std::int64_t shots = 0;
    static std::vector<float> frameTimes; // every measured frame, for the median and the 99th percentile
    frameTimes.clear();
    frameTimes.reserve(1 << 20);
    for (auto _ : state) {
        state.PauseTiming();
        shots += KeepArrowsFlying(*world, 50, shootPoint, cursor);
        state.ResumeTiming();
        const std::int64_t before = TestAllocations::Count.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        game.GetRuntime().Frame();
        const double cpu = ThreadCpuSeconds() - cpuStart;
        if (spikes) { // where a frame far slower than usual went
            std::vector<std::pair<std::string, double>> after = ProfileRows(game);
            if (cpu > spikeSeconds) {
                std::vector<std::pair<double, std::string>> grew;
                for (const auto& [name, seconds] : after)
                    for (const auto& [was, before] : spikeRows)
                        if (was == name && seconds - before > 50e-6) grew.emplace_back(seconds - before, name);
                std::sort(grew.rbegin(), grew.rend());
                std::fprintf(stderr, "slow frame %.0f us:", cpu * 1e6);
                for (std::size_t i = 0; i < grew.size() && i < 6; ++i)
                    std::fprintf(stderr, "  %s %.0f", grew[i].second.c_str(), grew[i].first * 1e6);
                std::fprintf(stderr, "\n");
            }
            spikeRows = std::move(after);
        }
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += TestAllocations::Count.load(std::memory_order_relaxed) - before;
        if (frameTimes.size() < frameTimes.capacity()) frameTimes.push_back(static_cast<float>(cpu * 1e6));
    }
    state.counters["frame_us"] = frameSeconds * 1e6 / static_cast<double>(state.iterations());
    if (!frameTimes.empty()) {
        std::sort(frameTimes.begin(), frameTimes.end());
        state.counters["frame_median_us"] = frameTimes[frameTimes.size() / 2];
        state.counters["frame_p99_us"] = frameTimes[std::min(frameTimes.size() - 1, frameTimes.size() * 99 / 100)];
    }
    state.counters["shots_per_frame"] = static_cast<double>(shots) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (profile) PrintProfile(game, static_cast<double>(state.iterations()));
    namespace I = Modules::RP::InteractionObject::Components;
    ReportCrowd(state, game);
    if (world->GetPool<E::Enemy>().Count() != crowdBefore || crowdBefore != count)
        state.SkipWithError(("the crowd changed: " + std::to_string(count) + " spawned, " +
                             std::to_string(crowdBefore) + " at the start, " +
                             std::to_string(world->GetPool<E::Enemy>().Count()) + " at the end")
                                .c_str());
    if (!frameTimes.empty()) state.counters["us_per_enemy"] = frameTimes[frameTimes.size() / 2] / count;
    state.counters["climbing"] = world->GetPool<I::Climbing>().Count();
    state.counters["on_wall"] = world->GetPool<E::OnWallTag>().Count();
    state.counters["ladders"] = world->GetPool<I::Ladder>().Count();
    if (const Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current()) {
        const auto stats = physics->GetStats();
        state.counters["static"] = stats.StaticObjects;
        state.counters["kinematic"] = stats.KinematicBodies;
        state.counters["dynamic"] = stats.DynamicBodies;
        state.counters["manifolds"] = stats.Manifolds;
        state.counters["awake"] = stats.AwakeBodies;
    }
}
BENCHMARK_CAPTURE(BM_CrowdedGameFrame, ArrowsInFlight, 9.0f)
    ->ArgName("enemies")
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMicrosecond);
// A fixed count of frames (10 s of play): the slow walkers still move on, and a long run would measure
// them nearer the wall.
BENCHMARK_CAPTURE(BM_CrowdedGameFrame, Spread, 9.0f, true)
    ->ArgName("enemies")
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Arg(1600)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CrowdedGameFrame, PointBlank, 5.5f)
    ->ArgName("enemies")
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMicrosecond);

} // namespace

// The benchmarks count every allocation of the program.
const bool CountingFromTheStart = (TestAllocations::Counting = true);

BENCHMARK_MAIN();
