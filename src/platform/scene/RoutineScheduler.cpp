/*
 * Drives coroutines through a table of reusable slots, each guarded by a generation number so that
 * old handles stop matching. Starting a routine, or finding its wait over in the phase, leads to
 * Advance, which resumes the innermost coroutine on the entry's stack until something really
 * waits. Every ending passes through Finish, which frees the slot and destroys the remaining
 * frames. The start order is a separate list of handles that may hold ended routines until the
 * next sweep.
 */
#include "platform/scene/RoutineScheduler.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Time.h"
#include "platform/services/Log.h"

namespace Engine {
namespace {
// Frame times are sums of deltas; a wait due this little later still ends (see Clock).
constexpr double kRoutineTimeEpsilon = 1e-7;

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
} // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

// Finish raises the slot's generation, so a handle to an ended routine no longer matches even when
// the slot is in use again.
RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    if (handle.Gen == 0 || handle.Id >= _slots.size()) return nullptr;
    const Slot& slot = _slots[handle.Id];
    return slot.Gen == handle.Gen ? slot.Item.get() : nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle frame = routine.Release();
    if (!frame) return {};
    uint32_t id;
    if (!_free.empty()) {
        id = _free.back();
        _free.pop_back();
    } else {
        id = static_cast<uint32_t>(_slots.size());
        _slots.push_back({});
    }
    Slot& slot = _slots[id];
    // Generation 0 means a null handle, so the count skips it on overflow: 4294967295 goes to 1.
    slot.Gen = slot.Gen + 1 == 0 ? 1 : slot.Gen + 1;
    slot.Item = std::make_unique<Entry>();
    slot.Item->Stack.push_back(frame);
    if (owner) {
        slot.Item->Owner = Ref<Component>(owner);
        slot.Item->HasOwner = true;
        ++owner->_routineCount;
    }
    // Copied out before Advance, because the body may start other routines and grow _slots, which
    // leaves `slot` dangling. The body may also run to its end there, so the returned handle can
    // already report not running.
    const RoutineHandle handle{id, slot.Gen};
    _order.push_back(handle);
    ++_running;
    Advance(id);
    return handle;
}

void RoutineScheduler::Advance(uint32_t id) {
    // The entry is held by unique_ptr, so this pointer survives a reallocation of _slots while the
    // coroutine runs.
    Entry* entry = _slots[id].Item.get();
    for (;;) {
        Routine::Handle frame = entry->Stack.back();
        entry->Running = true;
        frame.resume();
        entry->Running = false;
        Routine::promise_type& promise = frame.promise();
        // Checked first, so a stop asked for from inside wins over whatever the coroutine did
        // next, including a new wait or a nested routine.
        if (entry->StopRequested) {
            Finish(id);
            return;
        }
        // An exception in a nested routine is not passed to the one awaiting it: Finish ends the
        // whole stack. The message is built first because the promise dies with its frame.
        if (promise.Error) {
            std::string owner = "no component";
            if (const Component* component = entry->Owner.Get()) {
                owner = component->GetTypeName() + " on '" + component->GetSceneObject().GetName() + "'";
            }
            Log::Error("Routine of " + owner + " stopped by an exception: " + Describe(promise.Error));
            Finish(id);
            return;
        }
        if (frame.done()) {
            entry->Stack.pop_back();
            frame.destroy();
            if (entry->Stack.empty()) {
                Finish(id);
                return;
            }
            continue; // the awaiting routine goes on at once
        }
        if (promise.Child) {
            // Taking the handle out of the promise leaves one owner, the stack. Otherwise the
            // promise's destructor would destroy the child a second time.
            entry->Stack.push_back(std::exchange(promise.Child, {}));
            continue; // a nested routine runs at once, up to its first wait
        }
        const Clock& clock = Time::CurrentClock();
        entry->Wait = std::move(promise.Wait);
        promise.Wait = {};
        // With a frame time of 10.0, a wait of 0.5 seconds is due at 10.5. The other kinds of wait
        // carry 0 seconds and do not read the deadline.
        entry->Deadline = clock.GetFrameTime() + entry->Wait.Seconds;
        entry->Frame = clock.GetFrameCount();
        return;
    }
}

void RoutineScheduler::Finish(uint32_t id) {
    // Unhook the entry first: destroying coroutine frames runs destructors that may call back here.
    Slot& slot = _slots[id];
    std::unique_ptr<Entry> entry = std::move(slot.Item);
    // Raised before any frame is destroyed, so a destructor that stops or queries this routine
    // finds nothing.
    slot.Gen = slot.Gen + 1 == 0 ? 1 : slot.Gen + 1;
    _free.push_back(id);
    --_running;
    if (entry->HasOwner) {
        if (Component* owner = entry->Owner.Get()) --owner->_routineCount;
    }
    // Innermost first, so a nested routine's locals go before those of the routine awaiting it.
    while (!entry->Stack.empty()) {
        entry->Stack.back().destroy();
        entry->Stack.pop_back();
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* entry = Find(handle);
    if (!entry) return;
    if (entry->Running) {
        entry->StopRequested = true; // it is on the call stack; it ends when it next suspends
        return;
    }
    Finish(handle.Id);
}

void RoutineScheduler::StopAll(const Component& owner) {
    const ObjectId ownerId = owner.GetObjectId();
    // Goes by index because stopping destroys frames, whose destructors may start routines and
    // make _order reallocate.
    for (std::size_t i = 0; i < _order.size(); ++i) {
        const RoutineHandle handle = _order[i];
        Entry* entry = Find(handle);
        if (entry && entry->HasOwner && entry->Owner.GetId() == ownerId) Stop(handle);
    }
}

void RoutineScheduler::Clear() {
    for (std::size_t i = 0; i < _order.size(); ++i) Stop(_order[i]);
    _order.clear();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle);
    return entry && !entry->StopRequested;
}

bool RoutineScheduler::IsReady(const Entry& entry) const {
    const Clock& clock = Time::CurrentClock();
    switch (entry.Wait.WaitKind) {
    case Detail::RoutineWait::Kind::NextFrame:
        // Strictly greater, so a routine that began waiting in this frame is not resumed again in
        // it.
        return clock.GetFrameCount() > entry.Frame;
    case Detail::RoutineWait::Kind::Seconds:
        return clock.GetFrameTime() + kRoutineTimeEpsilon >= entry.Deadline;
    case Detail::RoutineWait::Kind::Until:
        // An empty condition counts as met, since calling an empty std::function would throw.
        return !entry.Wait.Condition || entry.Wait.Condition();
    }
    return true;
}

void RoutineScheduler::Run() {
    // Routines started during the phase are appended past `count`: they wait for the next phase.
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RoutineHandle handle = _order[i];
        Entry* entry = Find(handle);
        // A routine still on the call stack is passed over, because resuming a coroutine that is
        // not suspended is undefined.
        if (!entry || entry->Running) continue;
        if (entry->HasOwner) {
            const Component* owner = entry->Owner.Get();
            if (!owner) {
                Finish(handle.Id); // its component went away without stopping it
                continue;
            }
            const SceneObject& object = owner->GetSceneObject();
            if (owner->IsMarkedForDestruction() || !object.ActiveInHierarchy()) continue;
        }
        if (!IsReady(*entry)) continue;
        Advance(handle.Id);
    }
    // Sweep ended routines out of the start order.
    std::size_t kept = 0;
    // Handles move down in place, which keeps the start order for the next phase.
    for (const RoutineHandle& handle : _order) {
        if (Find(handle)) _order[kept++] = handle;
    }
    _order.resize(kept);
}

} // namespace Engine
