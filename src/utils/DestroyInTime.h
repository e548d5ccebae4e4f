#pragma once
// Scene component for short-lived effect objects: the object destroys itself LifeTime seconds of game
// time after it starts (Start rather than Awake, so a LifeTime set right after AddComponent counts).
// Limitations: the countdown is a routine of this component, so it stops for good if the object is
// deactivated before it ends (the object then stays).
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Modules::Utils::SceneComponents {

class DestroyInTime : public Engine::Component {
public:
    float LifeTime = 0.0f; // seconds from Start to destruction

protected:
    void Start() override;

private:
    Engine::Routine DestroyAfterLifeTime();
};

} // namespace Modules::Utils::SceneComponents
