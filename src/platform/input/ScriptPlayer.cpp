/*
 * Plays a parsed script as an Input feeder, pushing the events of the actions that have come due
 * at each update. A tap or key press is split over two updates, its release kept in a list in
 * between. Clicks are passed to a handler instead of being pushed as events here.
 */
#include "platform/input/ScriptPlayer.h"

#include "platform/input/Input.h"
#include "platform/scene/Time.h"
#include "platform/services/Log.h"

namespace Engine {
namespace {
constexpr double kDueEpsilon = 1e-7;
} // namespace

ScriptPlayer::ScriptPlayer(InputScript script, ClickHandler click)
    : _script(std::move(script)), _click(std::move(click)) {}

ScriptPlayer::~ScriptPlayer() {
    Detach();
}

void ScriptPlayer::Update(double now, Input& input) {
    // Owed releases go first, and the list is emptied before Play can add to it, so a release
    // waits exactly one update and precedes any new press.
    for (const InputEvent& event : _owed) input.Push(event);
    _owed.clear();
    while (_next < _script.Actions.size() && _script.Actions[_next].Time <= now + kDueEpsilon) {
        Play(_script.Actions[_next], input);
        ++_next;
    }
    // A tap as the last action leaves its release owed, so the script finishes one update later at
    // the earliest; EndTime makes a closing wait count as well.
    _finished = _next == _script.Actions.size() && _owed.empty() && _script.EndTime <= now + kDueEpsilon;
}

void ScriptPlayer::Play(const ScriptAction& action, Input& input) {
    switch (action.Type) {
    case ScriptActionType::Down:
        input.Push(InputEvent::PointerDown(action.Position));
        break;
    case ScriptActionType::Move:
        input.Push(InputEvent::PointerMove(action.Position));
        break;
    case ScriptActionType::Up:
        input.Push(InputEvent::PointerUp(action.Position));
        break;
    case ScriptActionType::Tap:
        input.Push(InputEvent::PointerDown(action.Position));
        _owed.push_back(InputEvent::PointerUp(action.Position));
        break;
    case ScriptActionType::Key:
        input.Push(InputEvent::KeyDown(action.KeyCode));
        _owed.push_back(InputEvent::KeyUp(action.KeyCode));
        break;
    case ScriptActionType::Click: {
        // An empty string from the handler means success; a failure is counted and logged, and
        // playback goes on.
        const std::string why = _click ? _click(action.Target) : "no UI is connected to the script player";
        if (!why.empty()) {
            ++_failedClicks;
            Log::Error(_script.File + ":" + action.Pointer + ": click on \"" + action.Target +
                       "\" failed: " + why);
        }
        break;
    }
    case ScriptActionType::Wait:
        break;
    }
}

void ScriptPlayer::AttachTo(Input& input) {
    Detach();
    _input = input.GetToken();
    _feederId = input.AddFeeder([this](Input& in) { Update(Time::TimeAsDouble(), in); });
}

void ScriptPlayer::Detach() {
    // The lock fails once the Input is gone; its feeder list went with it, so nothing is left to
    // remove.
    if (auto input = _input.lock()) (*input)->RemoveFeeder(_feederId);
    _input.reset();
    _feederId = 0;
}

} // namespace Engine
