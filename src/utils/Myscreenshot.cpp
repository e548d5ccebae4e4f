/*
 * Polls the hot key in Update and requests one capture per press, named after the current game
 * time.
 */
#include "utils/Myscreenshot.h"

#include <charconv>

#include "input/PointerInput.h"
#include "platform/scene/Time.h"
#include "platform/services/ScreenCapture.h"

namespace Modules::Utils::SceneComponents {

std::string Myscreenshot::FileName(float time) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, time);
    // to_chars writes no terminating zero, so the string is cut at `result.ptr`; 12.5 gives
    // "Screenshot-12.5.png".
    return "Screenshot-" + std::string(digits, result.ptr) + ".png";
}

void Myscreenshot::Update() {
    const Engine::Input* input = UserInput::GetPointerInput();
    if (input && input->KeyPressedThisFrame(HotKey))
        Engine::ScreenCapture::Request(FileName(Engine::Time::Time()));
}

} // namespace Modules::Utils::SceneComponents
