#pragma once
// Which engine input the user-input systems read the primary pointer from. The app binds its input
// once at start-up; tests bind their own.
// Limitations: one input at a time; the binding expires with the input (it then reads as none).
#include "platform/input/Input.h"

namespace Modules::UserInput {

// Makes `input` the pointer source from now on.
void BindPointerInput(const Engine::Input& input);
// Forgets the pointer source.
void UnbindPointerInput();
// The bound input, or nullptr when none is bound or it was destroyed.
const Engine::Input* GetPointerInput();

} // namespace Modules::UserInput
