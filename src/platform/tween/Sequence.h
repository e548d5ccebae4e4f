#pragma once
// A handle to a sequence: a timeline of tweens, intervals and callbacks that plays as one tween (loops,
// delay, kill and complete as in Tween.h).
// Building: Append puts an item at the current end; Join starts it together with the item added last;
// Insert puts it at an absolute time; AppendInterval adds empty time. A tween's span in the timeline is
// its delay plus all its loops. Add items before the sequence starts (its first step); afterwards it
// is a programmer error, as is adding a tween that already started, is endless or is in a sequence.
// Playing: a nested tween captures its start value when the timeline first reaches it. Within one step,
// items are advanced in the order they were added (in reverse when the timeline runs backwards, as in a
// yoyo loop). A callback runs whenever the timeline passes its time in the direction of play: once per
// loop, and on the way back too in yoyo loops. A restarting loop first rewinds every started tween to
// its start, without callbacks.
// A sequence's ease (Linear unless set) reshapes its whole timeline; Incremental loops play like Restart.
// Limitations: no prepend; a nested tween whose target is gone is skipped, the sequence goes on.
#include <functional>

#include "platform/tween/Tween.h"

namespace Engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // Puts `tween` at the end of the timeline.
    Sequence& Append(Tween tween);
    // Starts `tween` where the item added last starts.
    Sequence& Join(Tween tween);
    // Puts `tween` at `time` seconds.
    Sequence& Insert(float time, Tween tween);
    // Adds `seconds` of nothing at the end.
    Sequence& AppendInterval(float seconds);
    // Runs `callback` at the current end.
    Sequence& AppendCallback(std::function<void()> callback);
    // Runs `callback` at `time` seconds.
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    friend class TweenManager;
    Sequence(ObjectId manager, uint32_t index, uint32_t generation) : Tween(manager, index, generation) {}
};

} // namespace Engine
