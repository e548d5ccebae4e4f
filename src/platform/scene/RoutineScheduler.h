#pragma once
// Runs timed routines (see Routine.h for the timing rules): keeps every started routine with what it
// waits for, resumes the ready ones in start order during the loop's routines phase, and stops them
// on request or when their owning component goes away.
// Owner rules: a routine owned by a component is stopped when that component is destroyed or its
// object becomes inactive in the hierarchy; it keeps running while only the component is disabled, and
// it is paused (not resumed) while its component or object is marked for destruction.
// Limitations: main thread only; stopping a routine from inside itself takes effect when it next waits.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace Engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` for `owner` (nullptr: owned by no component) and runs it up to its first wait.
    // Returns a handle that reports not running once the routine has ended or was stopped.
    RoutineHandle Start(Routine routine, Component* owner);
    // Stops one routine (nothing happens for a finished or null handle).
    void Stop(RoutineHandle handle);
    // Stops every routine owned by `owner`.
    void StopAll(const Component& owner);
    // Stops every routine.
    void Clear();
    // True while the routine has not ended and was not stopped.
    bool IsRunning(RoutineHandle handle) const;
    // Number of routines not yet ended.
    int GetRunningCount() const { return _running; }

    // The routines phase: resumes every routine whose wait is over, in start order.
    void Run();

private:
    struct Entry {
        Ref<Component> Owner;
        bool HasOwner = false;
        std::vector<Routine::Handle> Stack; // innermost nested routine last
        Detail::RoutineWait Wait;
        double Deadline = 0.0;
        int Frame = 0;
        bool Running = false;
        bool StopRequested = false;
    };
    struct Slot {
        uint32_t Gen = 0;
        std::unique_ptr<Entry> Item;
    };

    Entry* Find(RoutineHandle handle) const;
    void Advance(uint32_t id);
    void Finish(uint32_t id);
    bool IsReady(const Entry& entry) const;

    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    std::vector<RoutineHandle> _order; // start order; ended ones are swept after each phase
    int _running = 0;
};

} // namespace Engine
