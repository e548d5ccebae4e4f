#include "app/lib/App.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "platform/ecs/Ecs.h"
#include "platform/services/Log.h"

namespace App {
namespace {

struct FrameCounter {
    int Frames;
};

// Counts frames on one entity so a headless run has observable work.
class FrameCountSystem final : public Ecs::IInitSystem, public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world); }
    void Init(Ecs::Systems&) override { _entity = _world->NewEntity(); }
    void Run(Ecs::Systems&) override { ++_world->Get<FrameCounter>(_entity).Frames; }
    int Frames() const { return _world->Get<FrameCounter>(_entity).Frames; }

private:
    Ecs::World* _world = nullptr;
    int _entity = -1;
};

int RunHeadless(int frames) {
    Ecs::World world;
    Ecs::Systems systems(world, "Frame");
    auto& counter = systems.Add<FrameCountSystem>();
    systems.Init();
    for (int i = 0; i < frames; ++i) systems.Run();
    std::printf("rampart: ran %d headless frames\n", counter.Frames());
    systems.Destroy();
    return 0;
}

} // namespace

int Run(int argc, char** argv) {
    CLI::App app{"Rampart: defend the wall."};
    app.set_version_flag("--version", "rampart 0.1.0");
    bool headless = false;
    int frames = 120;
    app.add_flag("--headless", headless, "Run without a window at a fixed time step");
    app.add_option("--frames", frames, "Number of frames to run headless")->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (!headless) {
        Engine::Log::Error("the window mode is not available yet; run with --headless");
        return 2;
    }
    return RunHeadless(frames);
}

} // namespace App
