#pragma once
// Registers the user-input types with the content registry: UPointerListener and UserInputSystems.
#include "platform/content/ComponentRegistry.h"

namespace Modules::UserInput {

void RegisterUserInputTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::UserInput
