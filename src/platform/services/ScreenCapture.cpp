/*
 * Checks a screenshot name and passes it to the one handler held in a function-local static. The
 * name is tested before the handler, so a bad name is reported as such even when no window is
 * bound.
 */
#include "platform/services/ScreenCapture.h"

#include "platform/services/Log.h"

namespace Engine::ScreenCapture {

namespace {
Handler& Current() {
    static Handler handler;
    return handler;
}
} // namespace

void Request(const std::string& fileName) {
    if (fileName.empty() || fileName.find_first_of("/\\") != std::string::npos || fileName == "." ||
        fileName == "..") {
        Log::Warning("ScreenCapture: \"" + fileName + "\" is not a plain file name; no screenshot");
        return;
    }
    if (!Current()) {
        Log::Warning("ScreenCapture: no window to capture; the screenshot " + fileName + " is not written");
        return;
    }
    Current()(fileName);
}

void SetHandler(Handler handler) {
    Current() = std::move(handler);
}

} // namespace Engine::ScreenCapture
