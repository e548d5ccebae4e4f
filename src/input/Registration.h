#pragma once
// Registers the user-input types with the content registry: UPointerListener, UserInputSystems and
// the joystick's JoystickConfig and JoystickPanel.
#include "platform/content/ComponentRegistry.h"

namespace Modules::UserInput {

void RegisterUserInputTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::UserInput
