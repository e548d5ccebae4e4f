#pragma once
// Scene component that plays one animator state on demand (UI and animation events call Do): the
// animator is switched on, the state `_animKey` plays from its start, and `_endTime` seconds (game
// time) later the animator is switched off again. A Do while it plays starts it over.
// Limitations: the countdown is a routine of this component; on an inactive object Do plays nothing
// more than the state and the animator stays on (the engine logs the refused routine).
#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace Modules::Utils::SceneComponents {

class AnimTween : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> _animator;
    std::string _animKey;  // the state played
    float _endTime = 0.0f; // seconds until the animator is switched off
    Engine::RoutineHandle _stopper;

    void Do();

protected:
    void DeclareMethods(Engine::MethodTable& table) override;

private:
    Engine::Routine StopAfterEndTime();
};

} // namespace Modules::Utils::SceneComponents
