/*
 * Keeps one process-wide token for the bound input and locks it on every read, so a destroyed
 * input gives nullptr.
 */
#include "input/PointerInput.h"

namespace Modules::UserInput {
namespace {
Engine::Input::Token& Bound() {
    static Engine::Input::Token token;
    return token;
}
} // namespace

void BindPointerInput(const Engine::Input& input) {
    Bound() = input.GetToken();
}

void UnbindPointerInput() {
    Bound().reset();
}

const Engine::Input* GetPointerInput() {
    const auto alive = Bound().lock();
    return alive ? *alive : nullptr;
}

} // namespace Modules::UserInput
