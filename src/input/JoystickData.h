#pragma once
// The joystick's output, on the one entity JoystickSystem owns, and the marker that puts a drawn
// joystick panel on its screen's entity. Screen positions are in pixels with y up from the screen's
// bottom-left corner (the pointer's window pixels have y down; JoystickSystem converts).
#include <glm/vec2.hpp>

#include "platform/scene/Ref.h"

namespace Modules::Joystick {

class JoystickPanel;

// The current joystick output.
struct JoystickData {
    glm::vec2 Input{0.0f};        // each axis in [-1, 1], length at most 1
    glm::vec2 BodyPosition{0.0f}; // the joystick centre in screen pixels (y up)
    glm::vec2 InputDelta{0.0f};   // previous frame's Input minus this frame's
};

// On a screen entity whose screen holds a joystick panel.
struct JoystickPanelView {
    Engine::Ref<JoystickPanel> View;
};

} // namespace Modules::Joystick
