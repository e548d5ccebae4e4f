/*
 * Turns a queue of raw events into pointer and key state that holds still for a whole frame.
 * Update clears the old edges, lets feeders push, applies the queue event by event, then lets
 * listeners read the result. Both callback lists run through RunAll, and a shared depth counter
 * decides when removed entries may be erased.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/scene/Loop.h"
#include "platform/services/Assert.h"

namespace Engine {

Input::~Input() {
    Detach();
}

std::size_t Input::Index(Key key) {
    const int index = static_cast<int>(key);
    RAMPART_ASSERT(index >= 0 && index < KeyCount, "Input: key out of range");
    return static_cast<std::size_t>(index);
}

// Walks by index over the count taken at the start. An entry removed meanwhile is only marked, so
// positions stay put and it is skipped if its turn has not come.
template <class F, class... Args> void Input::RunAll(std::vector<Entry<F>>& list, Args&... args) {
    ++_running;
    const std::size_t count = list.size(); // entries added while running wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        if (list[i].Removed) continue;
        // Adding an entry can reallocate the vector, so the running function is a local copy;
        // changes it makes to values it captured are lost with that copy.
        const F function = list[i].Function; // the list may grow while it runs
        function(args...);
    }
    // Both lists are swept, as a feeder may have removed a listener, and only at depth zero, so an
    // outer run never has elements shift under its index.
    if (--_running == 0) {
        std::erase_if(_feeders, [](const auto& e) { return e.Removed; });
        std::erase_if(_listeners, [](const auto& e) { return e.Removed; });
    }
}

void Input::Update() {
    _pointerPressed = false;
    _pointerReleased = false;
    for (KeyState& key : _keys) key.Pressed = key.Released = false;
    _frameEvents.clear();

    RunAll(_feeders, *this);
    // Taken before applying: whatever listeners push lands in the next frame.
    std::vector<InputEvent> events;
    events.swap(_queue);
    for (const InputEvent& event : events) Apply(event);

    const Input& self = *this;
    RunAll(_listeners, self);
}

void Input::Apply(const InputEvent& event) {
    bool changed = true;
    switch (event.Type) {
    case InputEventType::PointerDown:
        _pointerPosition = event.Position;
        changed = !_pointerHeld;
        if (changed) _pointerHeld = _pointerPressed = true;
        break;
    case InputEventType::PointerMove:
        changed = event.Position != _pointerPosition;
        _pointerPosition = event.Position;
        break;
    case InputEventType::PointerUp:
        _pointerPosition = event.Position;
        changed = _pointerHeld;
        if (changed) {
            _pointerHeld = false;
            _pointerReleased = true;
        }
        break;
    case InputEventType::KeyDown: {
        KeyState& key = _keys[Index(event.KeyCode)];
        changed = !key.Held;
        if (changed) key.Held = key.Pressed = true;
        break;
    }
    case InputEventType::KeyUp: {
        KeyState& key = _keys[Index(event.KeyCode)];
        changed = key.Held;
        if (changed) {
            key.Held = false;
            key.Released = true;
        }
        break;
    }
    }
    // A release while the pointer is up still moves the position but is not recorded here.
    if (changed) _frameEvents.push_back(event);
}

// Goes through the queue instead of clearing the flags, so the next Update reports the release
// edges to listeners.
void Input::ReleaseAll() {
    if (_pointerHeld) Push(InputEvent::PointerUp(_pointerPosition));
    for (int i = 0; i < KeyCount; ++i) {
        if (_keys[static_cast<std::size_t>(i)].Held) Push(InputEvent::KeyUp(static_cast<Key>(i)));
    }
}

void Input::AttachTo(Loop& loop) {
    Detach();
    _loop = &loop;
    _hookId = loop.AddHook(LoopPhase::Input, "Input", [this] { Update(); });
}

void Input::Detach() {
    if (_loop) _loop->RemoveHook(_hookId);
    _loop = nullptr;
    _hookId = 0;
}

// Feeders and listeners draw ids from one counter starting at 1, so 0 or a listener's id matches
// no feeder.
int Input::AddFeeder(Feeder feeder) {
    RAMPART_ASSERT(static_cast<bool>(feeder), "Input::AddFeeder: empty feeder");
    _feeders.push_back({_nextId, std::move(feeder)});
    return _nextId++;
}

void Input::RemoveFeeder(int id) {
    for (auto& entry : _feeders) {
        if (entry.Id == id) entry.Removed = true;
    }
    if (_running == 0) std::erase_if(_feeders, [](const auto& e) { return e.Removed; });
}

int Input::AddListener(Listener listener) {
    RAMPART_ASSERT(static_cast<bool>(listener), "Input::AddListener: empty listener");
    _listeners.push_back({_nextId, std::move(listener)});
    return _nextId++;
}

void Input::RemoveListener(int id) {
    for (auto& entry : _listeners) {
        if (entry.Id == id) entry.Removed = true;
    }
    if (_running == 0) std::erase_if(_listeners, [](const auto& e) { return e.Removed; });
}

} // namespace Engine
