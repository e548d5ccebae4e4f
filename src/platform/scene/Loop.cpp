#include "platform/scene/Loop.h"

#include <algorithm>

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
    if (&Time::CurrentClock() == &_clock) Time::Bind(nullptr);
}

int Loop::AddHook(LoopPhase phase, std::string name, Hook hook) {
    RAMPART_ASSERT(static_cast<bool>(hook), "Loop::AddHook: empty hook");
    const int id = _nextHookId++;
    _hooks.push_back({id, phase, std::move(name), std::move(hook)});
    return id;
}

void Loop::RemoveHook(int id) {
    for (HookEntry& entry : _hooks) {
        if (entry.Id == id) entry.Removed = true;
    }
    if (_hookRuns == 0) {
        _hooks.erase(
            std::remove_if(_hooks.begin(), _hooks.end(), [](const HookEntry& e) { return e.Removed; }),
            _hooks.end());
    }
}

void Loop::RunHooks(LoopPhase phase) {
    ++_hookRuns;
    const std::size_t count = _hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_hooks[i].Phase != phase || _hooks[i].Removed) continue;
        const Hook hook = _hooks[i].Function; // the list may grow while it runs
        hook();
    }
    if (--_hookRuns == 0) {
        _hooks.erase(
            std::remove_if(_hooks.begin(), _hooks.end(), [](const HookEntry& e) { return e.Removed; }),
            _hooks.end());
    }
}

void Loop::Tick() {
    Tick(_clock.GetConfig().FrameTime);
}

void Loop::Tick(double measuredDelta) {
    RAMPART_ASSERT(!_ticking, "Loop::Tick called from inside a Tick");
    _ticking = true;
    Time::Bind(&_clock);

    const int steps = _clock.BeginFrame(measuredDelta);
    _lastFixedSteps = steps;
    _scenes.ApplyPendingSceneChanges();

    RunHooks(LoopPhase::Input);
    for (int step = 0; step < steps; ++step) {
        _clock.BeginFixedStep();
        RunHooks(LoopPhase::Physics);
        RunHooks(LoopPhase::Contacts);
        _scenes.RunStarts();
        _scenes.RunFixedUpdate();
        RunHooks(LoopPhase::FixedUpdate);
        _clock.EndFixedStep();
    }
    _scenes.RunStarts();
    _scenes.RunUpdate();
    RunHooks(LoopPhase::Update);
    RunHooks(LoopPhase::Animators);
    _scenes.GetRoutines().Run();
    RunHooks(LoopPhase::Routines);
    RunHooks(LoopPhase::Tweens);
    _scenes.GetInvokes().Run();
    RunHooks(LoopPhase::DelayedCalls);
    _scenes.RunLateUpdate();
    RunHooks(LoopPhase::LateUpdate);
    _scenes.ProcessDestroyQueue();
    RunHooks(LoopPhase::Destruction);
    RunHooks(LoopPhase::Render);

    _ticking = false;
}

} // namespace Engine
