#pragma once
// Screenshots asked for by game code. The window binds a handler that writes its next drawn frame to
// a PNG with the given file name in its screenshots folder; without a window (headless runs, tests)
// there is no picture, so a request is logged and dropped.
// Limitations: main thread only; one handler at a time.
#include <functional>
#include <string>

namespace Engine::ScreenCapture {

using Handler = std::function<void(const std::string& fileName)>;

// Asks for a screenshot named `fileName` (a plain file name, no folders).
void Request(const std::string& fileName);
// Makes `handler` receive the requests from now on; an empty one unbinds.
void SetHandler(Handler handler);

} // namespace Engine::ScreenCapture
