#pragma once
// Plays an InputScript against the engine time: every frame, the actions that are due are turned
// into input events (or UI clicks) for that frame. Attached to an Input, it runs as one of its
// feeders, so its events land in the same frame's state.
// Per frame: first the releases owed from last frame's "tap" and "key" actions, then every action
// whose time is at or before now, in script order.
// Clicks go through a handler the UI layer provides (it finds the element by name and presses and
// releases it like a real tap); a missing handler or an element that cannot be clicked is logged as
// an error naming the script, the action's pointer and the reason, and playback goes on.
// Limitations: times are compared with a small tolerance (1e-7 s) so decimal times meet frame times
// built from sums of 1/60.
#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"

namespace Engine {

class ScriptPlayer {
public:
    // Clicks the UI element named `target`; returns "" when done, else why not (it is logged).
    using ClickHandler = std::function<std::string(const std::string& target)>;

    explicit ScriptPlayer(InputScript script, ClickHandler click = {});
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Sets (or replaces) the click handler.
    void SetClickHandler(ClickHandler click) { _click = std::move(click); }
    // Plays everything due at `now` (engine seconds) into `input`'s queue.
    void Update(double now, Input& input);
    // Plays from `input`'s feeder list each frame, at the engine time (Engine::Time).
    void AttachTo(Input& input);
    // Stops playing from the input it is attached to.
    void Detach();

    // True when every action has played, nothing is owed and the last wait is over.
    bool IsFinished() const { return _finished; }
    // Actions played so far.
    int GetPlayedCount() const { return static_cast<int>(_next); }
    // Clicks that could not be delivered so far.
    int GetFailedClickCount() const { return _failedClicks; }
    const InputScript& GetScript() const { return _script; }

private:
    void Play(const ScriptAction& action, Input& input);

    InputScript _script;
    ClickHandler _click;
    std::vector<InputEvent> _owed; // releases for the next frame
    std::size_t _next = 0;
    int _failedClicks = 0;
    bool _finished = false;
    Input::Token _input;
    int _feederId = 0;
};

} // namespace Engine
