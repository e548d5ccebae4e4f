#pragma once
// The drawn joystick, a screen extension on the panel's rect: a body object holding the ring (Frame)
// and the knob (Handle, positioned relative to the ring). The screen system initialises it when its
// screen is created: it marks the screen entity with JoystickPanelView and hides the body; the drawer
// system then shows, moves and hides it during gameplay.
// Screen positions are in pixels with y up (see JoystickData.h).
// Limitations: the panel must lie on a screen-space canvas, and Frame's parent must cover the panel's
// rect (its anchored position is computed against the panel's rect); missing parts are skipped.
#include <glm/vec2.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/AUIEntity.h"

namespace Modules::Joystick {

class JoystickPanel : public UICoreECS::AUIEntity {
public:
    Engine::Ref<Engine::SceneObject> JoystickBody; // holds the drawn joystick
    Engine::Ref<Engine::RectTransform> Frame;      // the ring
    Engine::Ref<Engine::RectTransform> Handle;     // the knob, relative to the ring

    // Marks the screen entity, hides the body and caches the panel's own rect.
    void Init(Ecs::World& world, int screenEntity) override;
    // Shows or hides the body; showing puts the ring under the pointer.
    void SwitchJoystickBody(bool value);
    // True while the body is shown.
    bool IsBodyShown() const;
    // Sets the knob's anchored position.
    void MoveHandle(glm::vec2 position);
    // Puts the ring at a screen position.
    void MoveFrame(glm::vec2 position);
    // The ring's anchored position for a screen position; (0, 0) when the panel's rect cannot take it.
    glm::vec2 ScreenPointToAnchoredPosition(glm::vec2 screenPosition) const;

private:
    Engine::Ref<Engine::RectTransform> _baseRect;
};

} // namespace Modules::Joystick
