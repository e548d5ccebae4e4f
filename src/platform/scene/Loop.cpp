/*
 * Drives a frame by alternating passes over the scene manager with hooks that other modules
 * registered for a phase. Tick binds the clock, asks it how many fixed steps the frame needs, and
 * then goes through the phases in a fixed order. RunHooks and RunPass do the calling and, while
 * profiling is on, add up the wall time that GetProfile reports. Hooks may add or remove hooks
 * while they run, so removal is a flag first and an erase once no hook run is active.
 */
#include "platform/scene/Loop.h"

#include <algorithm>
#include <chrono>

#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/services/Assert.h"

namespace Engine {

const char* ToString(LoopPhase phase) {
    switch (phase) {
    case LoopPhase::Input:
        return "Input";
    case LoopPhase::Physics:
        return "Physics";
    case LoopPhase::Contacts:
        return "Contacts";
    case LoopPhase::FixedUpdate:
        return "FixedUpdate";
    case LoopPhase::Update:
        return "Update";
    case LoopPhase::Animators:
        return "Animators";
    case LoopPhase::Routines:
        return "Routines";
    case LoopPhase::Tweens:
        return "Tweens";
    case LoopPhase::DelayedCalls:
        return "DelayedCalls";
    case LoopPhase::LateUpdate:
        return "LateUpdate";
    case LoopPhase::Destruction:
        return "Destruction";
    case LoopPhase::Render:
        return "Render";
    }
    return "?";
}

Loop::Loop(SceneManager& scenes, const ClockConfig& config) : _scenes(scenes), _clock(config) {
    Time::Bind(&_clock);
}

Loop::~Loop() {
    // Another loop may have bound its own clock since, and that binding must survive this loop's
    // end.
    if (&Time::CurrentClock() == &_clock) Time::Bind(nullptr);
}

int Loop::AddHook(LoopPhase phase, std::string name, Hook hook) {
    RAMPART_ASSERT(static_cast<bool>(hook), "Loop::AddHook: empty hook");
    const int id = _nextHookId++;
    _hooks.push_back({id, phase, std::move(name), std::make_unique<const Hook>(std::move(hook))});
    return id;
}

void Loop::RemoveHook(int id) {
    for (HookEntry& entry : _hooks) {
        if (entry.Id == id) entry.Removed = true;
    }
    // During a run the flag alone stops the hook; erasing here would shift the indices RunHooks is
    // walking.
    if (_hookRuns == 0) {
        _hooks.erase(
            std::remove_if(_hooks.begin(), _hooks.end(), [](const HookEntry& e) { return e.Removed; }),
            _hooks.end());
    }
}

void Loop::RunHooks(LoopPhase phase) {
    ++_hookRuns;
    // Taken once, so a hook appended during this run is not reached. One added for a later phase
    // still runs in the same frame.
    const std::size_t count = _hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_hooks[i].Phase != phase || _hooks[i].Removed) continue;
        // The list may grow while it runs (the function itself stays where it is), and a hook removed
        // meanwhile is only erased once no phase runs.
        const Hook* hook = _hooks[i].Function.get();
        if (!_profiling) {
            (*hook)();
            continue;
        }
        const int id = _hooks[i].Id;
        const auto start = std::chrono::steady_clock::now();
        (*hook)();
        const auto spent = std::chrono::steady_clock::now() - start;
        // Looked up again by id, because the hook may have added others and reallocated the list,
        // leaving earlier references dangling.
        for (HookEntry& entry : _hooks) {
            if (entry.Id == id) entry.Nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count();
        }
    }
    if (--_hookRuns == 0) {
        _hooks.erase(
            std::remove_if(_hooks.begin(), _hooks.end(), [](const HookEntry& e) { return e.Removed; }),
            _hooks.end());
    }
}

template <class F> void Loop::RunPass(Pass pass, F&& run) {
    if (!_profiling) {
        run();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    run();
    // Adds rather than assigns, since a pass can run several times per frame: with two fixed
    // steps, Starts runs three times.
    _passNanoseconds[static_cast<int>(pass)] +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

void Loop::SetProfiling(bool on) {
    _profiling = on;
    // Switching off keeps the totals, so they can still be read afterwards; switching on starts
    // again from zero.
    if (!on) return;
    for (HookEntry& entry : _hooks) entry.Nanoseconds = 0;
    for (std::int64_t& spent : _passNanoseconds) spent = 0;
}

std::vector<std::pair<std::string, double>> Loop::GetProfile() const {
    // Indexed by the value of Pass, so the names must follow the order of its enumerators.
    static constexpr const char* PassNames[] = {"scene changes", "starts", "component FixedUpdate",
                                                "component Update", "routines", "delayed calls",
                                                "component LateUpdate", "destruction"};
    std::vector<std::pair<std::string, double>> profile;
    for (int i = 0; i < static_cast<int>(Pass::Count); ++i)
        profile.emplace_back(PassNames[i], static_cast<double>(_passNanoseconds[i]) * 1e-9);
    for (const HookEntry& entry : _hooks) {
        if (!entry.Removed)
            profile.emplace_back(std::string(ToString(entry.Phase)) + ": " + entry.Name,
                                 static_cast<double>(entry.Nanoseconds) * 1e-9);
    }
    // Stable, so entries with equal times stay in pass order, then in the order the hooks were
    // added.
    std::stable_sort(profile.begin(), profile.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return profile;
}

void Loop::Tick() {
    Tick(_clock.GetConfig().FrameTime);
}

void Loop::Tick(double measuredDelta) {
    RAMPART_ASSERT(!_ticking, "Loop::Tick called from inside a Tick");
    _ticking = true;
    // Bound again each frame, so that with several loops the engine time follows the one that is
    // ticking.
    Time::Bind(&_clock);

    const int steps = _clock.BeginFrame(measuredDelta);
    _lastFixedSteps = steps;
    RunPass(Pass::Scenes, [this] { _scenes.ApplyPendingSceneChanges(); });

    RunHooks(LoopPhase::Input);
    // With zero steps this whole block is skipped, including the Physics and Contacts hooks, while
    // Update still runs once.
    for (int step = 0; step < steps; ++step) {
        _clock.BeginFixedStep();
        RunHooks(LoopPhase::Physics);
        RunHooks(LoopPhase::Contacts);
        RunPass(Pass::Starts, [this] { _scenes.RunStarts(); });
        RunPass(Pass::FixedUpdate, [this] { _scenes.RunFixedUpdate(); });
        RunHooks(LoopPhase::FixedUpdate);
        _clock.EndFixedStep();
    }
    // Needed besides the call in each fixed step: it serves frames without steps and whatever the
    // last step's FixedUpdate and its hooks left pending.
    RunPass(Pass::Starts, [this] { _scenes.RunStarts(); });
    RunPass(Pass::Update, [this] { _scenes.RunUpdate(); });
    RunHooks(LoopPhase::Update);
    RunHooks(LoopPhase::Animators);
    RunPass(Pass::Routines, [this] { _scenes.GetRoutines().Run(); });
    RunHooks(LoopPhase::Routines);
    RunHooks(LoopPhase::Tweens);
    // Comes after Update, so a call scheduled there with zero delay still runs this frame; one
    // scheduled in LateUpdate waits for the next.
    RunPass(Pass::Invokes, [this] { _scenes.GetInvokes().Run(); });
    RunHooks(LoopPhase::DelayedCalls);
    RunPass(Pass::LateUpdate, [this] { _scenes.RunLateUpdate(); });
    RunHooks(LoopPhase::LateUpdate);
    // Follows the component passes, so objects marked during any of them stay reachable until
    // here, and is done before the Render hooks run.
    RunPass(Pass::Destroy, [this] { _scenes.ProcessDestroyQueue(); });
    RunHooks(LoopPhase::Destruction);
    RunHooks(LoopPhase::Render);

    _ticking = false;
}

} // namespace Engine
