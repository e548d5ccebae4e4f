#pragma once
// One frame of the engine. Tick runs, in this order:
//   0. queued scene loads and unloads (SceneManager::ApplyPendingSceneChanges)
//   1. Input         hooks: input and UI pointer events
//   2. fixed steps, zero or more (accumulator of frame time, FixedDeltaTime each, capped); each:
//        Physics hooks → Contacts hooks (trigger / collision callbacks) → pending Starts →
//        FixedUpdate of components → FixedUpdate hooks
//   3. pending Starts → Update of components → Update hooks
//   4. Animators     hooks (clip events)
//   5. timed routines → Routines hooks
//   6. Tweens        hooks (tweens and their delayed calls)
//   7. delayed calls (Invoke) → DelayedCalls hooks
//   8. LateUpdate of components → LateUpdate hooks (camera)
//   9. destruction of everything marked this frame → Destruction hooks
//  10. Render        hooks
// Modules that are not scene components plug in with AddHook; hooks of one phase run in the order
// they were added. A hook added while its phase runs first runs the next time; a removed hook never
// runs again.
// Limitations: single-threaded; Tick must not be called from inside a Tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Clock.h"

namespace Engine {

class SceneManager;

enum class LoopPhase {
    Input,
    Physics,
    Contacts,
    FixedUpdate,
    Update,
    Animators,
    Routines,
    Tweens,
    DelayedCalls,
    LateUpdate,
    Destruction,
    Render,
};

// A phase's name, for logs and tests.
const char* ToString(LoopPhase phase);

class Loop {
public:
    using Hook = std::function<void()>;

    // Binds the loop's clock as the engine time (Engine::Time) until the loop is gone.
    explicit Loop(SceneManager& scenes, const ClockConfig& config = {});
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // Adds a hook to a phase; returns an id for RemoveHook.
    int AddHook(LoopPhase phase, std::string name, Hook hook);
    // Removes a hook (unknown ids are ignored).
    void RemoveHook(int id);

    // Runs one headless frame of the configured frame time.
    void Tick();
    // Runs one frame of `measuredDelta` seconds (window mode: the app measures it).
    void Tick(double measuredDelta);

    const Clock& GetClock() const { return _clock; }
    SceneManager& GetScenes() const { return _scenes; }
    // Fixed steps the last Tick ran.
    int GetLastFixedStepCount() const { return _lastFixedSteps; }

    // Wall time spent per hook and per scene pass while profiling is on (benchmarks, diagnostics):
    // names with the seconds summed since profiling was switched on, largest first.
    void SetProfiling(bool on);
    std::vector<std::pair<std::string, double>> GetProfile() const;

private:
    struct HookEntry {
        int Id;
        LoopPhase Phase;
        std::string Name;
        std::unique_ptr<const Hook> Function; // stays in place when the list grows during a run
        bool Removed = false;
        std::int64_t Nanoseconds = 0;
    };
    enum class Pass { Scenes, Starts, FixedUpdate, Update, Routines, Invokes, LateUpdate, Destroy, Count };

    void RunHooks(LoopPhase phase);
    template <class F> void RunPass(Pass pass, F&& run);

    SceneManager& _scenes;
    Clock _clock;
    std::vector<HookEntry> _hooks;
    int _nextHookId = 1;
    int _lastFixedSteps = 0;
    int _hookRuns = 0;
    bool _ticking = false;
    bool _profiling = false;
    std::int64_t _passNanoseconds[static_cast<int>(Pass::Count)] = {};
};

} // namespace Engine
