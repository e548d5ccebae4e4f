#pragma once
// The input state every frame reads: the primary pointer (position, pressed this frame, released this
// frame, held) and the keys (pressed / released this frame, held). Backends queue raw events with
// Push at any time; Update applies the queue at the start of a frame, so the state stays the same
// for the whole frame. Attached to a Loop, Update runs in its Input phase.
// Order inside Update: feeders (event sources polled per frame, e.g. the script player) push their
// events, the queue is applied in order, then listeners (UI pointer dispatch) see the new state.
// Edge rules: a press and a release in the same frame report both edges and end up not held (a
// release and a new press report both and end up held); a press while already held, or a release
// while not held, changes nothing but the position.
// Lifetimes: parties that attach to an Input keep its Token and check it before detaching, so either
// side may go first.
// Limitations: one pointer; main thread only; the loop it is attached to must outlive the attachment.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

namespace Engine {

class Loop;

class Input {
public:
    // Pushes events for this frame just before the queue is applied.
    using Feeder = std::function<void(Input&)>;
    // Reads the state right after it was updated.
    using Listener = std::function<void(const Input&)>;

    Input() = default;
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Queues an event; it takes effect at the next Update.
    void Push(const InputEvent& event) { _queue.push_back(event); }
    // Events waiting for the next Update.
    int GetQueuedCount() const { return static_cast<int>(_queue.size()); }

    // Starts an input frame: clears last frame's edges, runs feeders, applies the queue, runs listeners.
    void Update();
    // Runs Update in the loop's Input phase from now on (once; a second call moves it to `loop`).
    void AttachTo(Loop& loop);
    // Stops running from a loop.
    void Detach();

    // Adds a feeder or listener (they run in the order added); returns an id for the Remove call.
    int AddFeeder(Feeder feeder);
    void RemoveFeeder(int id);
    int AddListener(Listener listener);
    void RemoveListener(int id);

    // Pointer position in window pixels (y down), as of the last pointer event.
    glm::vec2 GetPointerPosition() const { return _pointerPosition; }
    // True in the frame the pointer went down.
    bool PointerPressedThisFrame() const { return _pointerPressed; }
    // True in the frame the pointer went up.
    bool PointerReleasedThisFrame() const { return _pointerReleased; }
    // True while the pointer is down (after this frame's events).
    bool IsPointerHeld() const { return _pointerHeld; }

    // True in the frame the key went down.
    bool KeyPressedThisFrame(Key key) const { return _keys[Index(key)].Pressed; }
    // True in the frame the key went up.
    bool KeyReleasedThisFrame(Key key) const { return _keys[Index(key)].Released; }
    // True while the key is down.
    bool IsKeyHeld(Key key) const { return _keys[Index(key)].Held; }

    // The events that changed something this frame, in order (UI dispatch replays presses and
    // releases from these, so a press and release in one frame still click).
    std::span<const InputEvent> GetFrameEvents() const { return _frameEvents; }

    // Releases the pointer and every key at the next Update (window focus lost).
    void ReleaseAll();

    // Expires when this input is destroyed; holders reach the input through it while it lives.
    using Token = std::weak_ptr<Input* const>;
    Token GetToken() const { return _alive; }

private:
    struct KeyState {
        bool Held = false;
        bool Pressed = false;
        bool Released = false;
    };
    template <class F> struct Entry {
        int Id;
        F Function;
        bool Removed = false;
    };

    static std::size_t Index(Key key);
    void Apply(const InputEvent& event);
    template <class F, class... Args> void RunAll(std::vector<Entry<F>>& list, Args&... args);

    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _frameEvents;
    std::vector<Entry<Feeder>> _feeders;
    std::vector<Entry<Listener>> _listeners;
    std::array<KeyState, KeyCount> _keys{};
    glm::vec2 _pointerPosition{0.0f};
    bool _pointerHeld = false;
    bool _pointerPressed = false;
    bool _pointerReleased = false;
    int _nextId = 1;
    int _running = 0;
    Loop* _loop = nullptr;
    int _hookId = 0;
    std::shared_ptr<Input* const> _alive = std::make_shared<Input* const>(this);
};

} // namespace Engine
