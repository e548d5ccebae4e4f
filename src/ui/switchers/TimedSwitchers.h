#pragma once
// The switchers that take time: a slide of the screen between two points, a pause, an animator
// state. Each runs as a timed routine that holds the screen's lock from its start to its last step,
// so a new show or hide of the screen (or another switcher taking the lock) stops it where it is and
// the rest of its chain never runs. When a routine cannot run (the switcher's object is inactive) the
// step finishes at once so the chain still reaches its end.
// Time is the loop's frame time; nothing changes the time scale, so the unscaled-time options read the
// same clock (a paused game stops both).
#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Transform.h"
#include "ui/AScreenSwitcher.h"

namespace UICoreECS {

// Slides `_screenTransform` from the hide point to the show point (show) or back (hide) over
// `_transitionTime` seconds, linearly, at once at t = 0 and then once per frame. UI widgets move by
// their anchored position (the points are widgets beside the moved one, under the same parent);
// other objects by their world position. The points are read anew every frame.
class MoveScreenSwitch : public AScreenSwitcher {
public:
    Engine::Ref<Engine::Transform> _hidepoint;
    Engine::Ref<Engine::Transform> _showPoint;
    Engine::Ref<Engine::Transform> _screenTransform;
    float _transitionTime = 1.0f;
    int _current = 0;
    Engine::RoutineHandle _enumerator;

    void StopChain() override;
    void Show(int current) override;
    void Hide(int current) override;

private:
    Engine::Routine Move(bool show);
    void Begin(bool show);
    bool IsWidget() const;
    glm::vec3 PositionOf(const Engine::Transform& point) const;
    glm::vec3 From(bool show) const;
    void Place(bool show, glm::vec3 from, float t) const;
};

// Waits `_sleepTime` seconds, then passes on.
class SleepSwithcer : public AScreenSwitcher {
public:
    float _sleepTime = 0.5f;
    bool _unscaledTime = true;
    int _current = 0;
    Engine::RoutineHandle _enumerator;

    void StopChain() override;
    void Show(int current) override;
    void Hide(int current) override;

private:
    Engine::Routine SleepRoutine(bool show);
    void Begin(bool show);
};

// Plays the show or hide state of `_anim` from its start, waits its time, jumps it to its last frame,
// waits a frame, disables the animator and passes on. Hiding with `_hideAnim` false passes on at once.
class AnimatorScreenSwitch : public AScreenSwitcher {
public:
    Engine::Ref<Engine::Animator> _anim;
    std::string _showAnimKeyword;
    std::string _hideAnimKeyword;
    float _animTime = 0.0f;
    float _hideTime = 0.0f;
    bool _hideAnim = false;
    int _current = 0;
    Engine::RoutineHandle _enumerator;

    void StopChain() override;
    void Show(int current) override;
    void Hide(int current) override;

private:
    Engine::Routine AnimRoutine(bool show);
    void Begin(bool show);
};

} // namespace UICoreECS
