#pragma once
// The two ladder-danger indicators of the gameplay screen, at its left and right edges: a ladder
// planted out of view raises the one on its side, which pops up (0.5 s, out-back), stays 0.7 s and
// shrinks away over 2 s. A new alarm on a side restarts that side's animation; showing the screen
// hides both at once.
// Limitations: the screen's show event is bound at Init (the screen must be an ancestor).
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "ui/AUIEntity.h"

namespace Modules::RP::InteractionObject::UI {

class LadderDangerUI : public UICoreECS::AUIEntity {
public:
    Engine::Ref<Engine::Transform> _left;
    Engine::Ref<Engine::Transform> _right;
    Engine::Tween _leftTween;
    Engine::Tween _rightTween;

    // Puts LadderDangerUIView on the screen entity and listens to the screen being shown.
    void Init(Ecs::World& world, int screenEntity) override;
    // Stops both animations and hides both indicators.
    void OnShow();
    void ShowLeft();
    void ShowRight();
    // Pop up, wait, shrink away.
    Engine::Tween LadderShowTween(Engine::Transform& indicator);

private:
    void Show(Engine::Tween& tween, const Engine::Ref<Engine::Transform>& indicator);
};

} // namespace Modules::RP::InteractionObject::UI
