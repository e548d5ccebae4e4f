/*
 * Keeps a flat list of delayed calls and, on each Run, makes those whose due time has come.
 * Schedule appends an entry stamped from the clock's frame time; Run picks the due entries, calls
 * them in order and then compacts the list. Cancel only sets a flag, which Run and the queries
 * honour, so entries keep their index while calls are in progress.
 */
#include "platform/scene/InvokeScheduler.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Time.h"

namespace Engine {
namespace {
// Ten deltas of 0.1 add up to 0.9999999999999999, so without this slack a call due at 1.0 would
// slip a frame.
constexpr double kInvokeTimeEpsilon = 1e-7; // see Clock: frame times are sums of deltas
} // namespace

void InvokeScheduler::Schedule(Component& target, std::string name, Call call, double delay,
                               double repeatRate) {
    Entry entry;
    entry.Target = Ref<Component>(target);
    entry.Name = std::move(name);
    entry.Function = std::move(call);
    entry.Due = Time::CurrentClock().GetFrameTime() + std::max(0.0, delay);
    entry.Repeat = repeatRate > 0.0 ? repeatRate : 0.0;
    entry.Sequence = ++_sequence;
    _entries.push_back(std::move(entry));
}

void InvokeScheduler::Cancel(const Component& target) {
    const ObjectId id = target.GetObjectId();
    for (Entry& entry : _entries) {
        if (entry.Target.GetId() == id) entry.Cancelled = true;
    }
}

void InvokeScheduler::Cancel(const Component& target, std::string_view name) {
    const ObjectId id = target.GetObjectId();
    for (Entry& entry : _entries) {
        if (entry.Target.GetId() == id && entry.Name == name) entry.Cancelled = true;
    }
}

bool InvokeScheduler::IsInvoking(const Component& target) const {
    const ObjectId id = target.GetObjectId();
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return !e.Cancelled && e.Target.GetId() == id; });
}

bool InvokeScheduler::IsInvoking(const Component& target, std::string_view name) const {
    const ObjectId id = target.GetObjectId();
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return !e.Cancelled && e.Target.GetId() == id && e.Name == name;
    });
}

int InvokeScheduler::GetPendingCount() const {
    return static_cast<int>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.Cancelled; }));
}

void InvokeScheduler::Run() {
    const double now = Time::CurrentClock().GetFrameTime();
    // Pick the due calls among those scheduled before this phase, earliest first, then in order.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& entry = _entries[i];
        if (!entry.Cancelled && entry.Due <= now + kInvokeTimeEpsilon) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        const Entry& x = _entries[a];
        const Entry& y = _entries[b];
        // std::sort is not stable, so the sequence number decides between equal due times.
        return x.Due != y.Due ? x.Due < y.Due : x.Sequence < y.Sequence;
    });
    for (const std::size_t index : due) {
        // Entries may be appended while calls run: take what is needed by index, not by reference.
        if (_entries[index].Cancelled) continue;
        Component* target = _entries[index].Target.Get();
        if (!target) {
            _entries[index].Cancelled = true;
            continue;
        }
        // The due time stays as it is, so the entry remains pending until its target is gone.
        if (target->IsMarkedForDestruction()) continue;
        if (_entries[index].Repeat > 0.0) {
            // Stepping from the old due time keeps the rhythm: due 1.0, repeat 0.5, run at 1.02
            // gives 1.5. Run at 3.0, that is already past, so the next line sets 3.5 and the
            // missed calls are skipped.
            _entries[index].Due += _entries[index].Repeat;
            if (_entries[index].Due <= now + kInvokeTimeEpsilon) _entries[index].Due = now + _entries[index].Repeat;
        } else {
            _entries[index].Cancelled = true; // a one-shot call is no longer pending while it runs
        }
        // A copy, because a call that schedules another may reallocate the list and move the
        // stored function while it runs.
        const Call call = _entries[index].Function;
        CallbackScope scope(target->GetSceneObject());
        call(*target);
    }
    // Erasing earlier would shift the entries that the remaining indices point to.
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](const Entry& e) { return e.Cancelled || !e.Target.IsAlive(); }),
                   _entries.end());
}

} // namespace Engine
