#pragma once
// Scene component of a hand animation that shows the player what to do. Show displays it for as long
// as its animation runs (`_baseTime` / `_speed` × `_numberOfIteration` seconds, unscaled time) and
// then hides it; it plays once per scene object, a later Show only hides it.
// `_showWith` (optional) names a screen whose showing calls Show.
// Limitations: the timed hide is a delayed call of the current TweenManager; without one the hand
// stays shown (logged).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "ui/ECSUIScreen.h"

namespace Modules::RP::Tutorial::SceneComponents {

class TutorialHand : public Engine::Component {
public:
    float _baseTime = 1.0f;
    float _speed = 1.0f;
    float _numberOfIteration = 1.0f;
    // The hand animation.
    Engine::Ref<Engine::SceneObject> _tutorial;
    // Set once the hand has been shown.
    bool _isPlayed = false;
    Engine::Ref<UICoreECS::ECSUIScreen> _showWith;

    void Show();
    // Seconds the hand stays shown.
    float ShowTime() const { return _baseTime / _speed * _numberOfIteration; }

protected:
    void Awake() override;
    void DeclareMethods(Engine::MethodTable& table) override;
};

} // namespace Modules::RP::Tutorial::SceneComponents
