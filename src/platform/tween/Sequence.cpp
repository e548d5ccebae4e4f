/*
 * Builds a sequence's timeline as a list of items, each a child tween or a callback with a start
 * time. Append and Join turn into Insert at the current Duration or LastItemStart, and
 * AppendCallback into InsertCallback. On a handle that is no longer active, the calls change
 * nothing.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/services/Assert.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenManager.h"

namespace Engine {
namespace {

// Null passes through unchecked, so callers can treat a dead handle as nothing to do.
Detail::TweenCore* Editable(Detail::TweenCore* sequence) {
    if (sequence) {
        RAMPART_ASSERT(sequence->Kind == Detail::TweenKind::Sequence,
                       "Sequence: the handle is not a sequence");
        RAMPART_ASSERT(!sequence->Started, "Sequence: items must be added before the sequence starts");
    }
    return sequence;
}

} // namespace

Sequence& Sequence::Insert(float time, Tween tween) {
    Detail::TweenCore* sequence = Editable(Core());
    if (!sequence) return *this;
    Detail::TweenCore* child = tween.Core();
    if (!child) {
        Log::Warning("Sequence: a tween that is no longer active was not added");
        return *this;
    }
    RAMPART_ASSERT(tween.Manager() == Manager(), "Sequence: the tween belongs to another manager");
    RAMPART_ASSERT(!child->Nested, "Sequence: the tween is already in a sequence");
    RAMPART_ASSERT(!child->Started && child->Elapsed == 0.0, "Sequence: the tween has already started");
    // An endless tween has no finite span to add to Duration.
    RAMPART_ASSERT(child->Loops >= 0, "Sequence: an endless tween cannot be part of a sequence");
    RAMPART_ASSERT(child->Kind != Detail::TweenKind::DelayedCall, "Sequence: use AppendCallback for calls");
    // Walks from this sequence up through its parents, so indirect cycles are caught too.
    for (const Detail::TweenCore* up = sequence; up; up = up->Parent) {
        RAMPART_ASSERT(up != child, "Sequence: a sequence cannot contain itself");
    }
    const double start = std::max(0.0f, time);
    child->Nested = true;
    child->Parent = sequence;
    // A nested tween follows its sequence, so a pause set earlier must not stay behind.
    child->Paused = false;
    sequence->Items.push_back({child, start, nullptr});
    sequence->LastItemStart = start;
    // With a duration of 2, a tween of span 1 at 0.5 leaves it at 2, and one of span 3 makes it
    // 3.5. The span is read once, so set the child's delay and loops before adding it.
    sequence->Duration = std::max(sequence->Duration, start + child->Span());
    TweenManager& manager = *Manager();
    manager._needsCollect = true;
    manager.Collect();
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    if (const Detail::TweenCore* sequence = Core())
        return Insert(static_cast<float>(sequence->Duration), tween);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (const Detail::TweenCore* sequence = Core())
        return Insert(static_cast<float>(sequence->LastItemStart), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // LastItemStart stays as it was: after a 1 second tween at 0 and an interval of 0.5, Append
    // starts at 1.5 but Join still at 0.
    if (Detail::TweenCore* sequence = Editable(Core())) sequence->Duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (const Detail::TweenCore* sequence = Core())
        return InsertCallback(static_cast<float>(sequence->Duration), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    Detail::TweenCore* sequence = Editable(Core());
    if (!sequence) return *this;
    const double at = std::max(0.0f, time);
    // A null child marks the item as a callback. It takes no time, yet a following Join starts at
    // it.
    sequence->Items.push_back({nullptr, at, std::move(callback)});
    sequence->LastItemStart = at;
    sequence->Duration = std::max(sequence->Duration, at);
    return *this;
}

} // namespace Engine
