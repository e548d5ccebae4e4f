#pragma once
// Delayed calls of component methods by name (Invoke, InvokeRepeating), run in the loop's delayed-calls
// phase in order of due time, then of scheduling. A call due at the current frame time runs in that
// frame's phase; calls scheduled during the phase wait for the next one. A repeating call runs at most
// once per frame.
// Rules: delayed calls run whether or not their component is enabled or its object active; they are
// dropped when the component is destroyed and held back while it is marked for destruction.
// Limitations: main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"

namespace Engine {

class Component;

class InvokeScheduler {
public:
    using Call = std::function<void(Component&)>;

    // Schedules `call` on `target` after `delay` seconds, then every `repeatRate` seconds when it is > 0.
    void Schedule(Component& target, std::string name, Call call, double delay, double repeatRate);
    // Cancels every pending call of `target`.
    void Cancel(const Component& target);
    // Cancels the pending calls of `target` named `name`.
    void Cancel(const Component& target, std::string_view name);
    // Cancels everything.
    void Clear() { _entries.clear(); }
    // True when `target` has a pending call (named `name`, when given).
    bool IsInvoking(const Component& target) const;
    bool IsInvoking(const Component& target, std::string_view name) const;
    // Number of pending calls.
    int GetPendingCount() const;

    // The delayed-calls phase.
    void Run();

private:
    struct Entry {
        Ref<Component> Target;
        std::string Name;
        Call Function;
        double Due = 0.0;
        double Repeat = 0.0;
        uint64_t Sequence = 0;
        bool Cancelled = false;
    };
    std::vector<Entry> _entries;
    uint64_t _sequence = 0;
};

} // namespace Engine
