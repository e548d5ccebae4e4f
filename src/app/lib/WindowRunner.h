#pragma once
// Play in a window: SDL events feed the input layer (the mouse acts as a finger), the loop runs on
// measured frame time, the renderer draws every frame, and the desktop keys work: F11 / Alt+Enter
// fullscreen, Esc / P pause (game time stops; also on focus loss or minimising), M mute, F12 a
// numbered screenshot in the data folder. With a screenshot path it runs the given time, writes the
// last frame as a PNG and returns.
// The game's pause button asks for the pause through Engine::Application::RequestPause; a tap resumes.
#include <filesystem>
#include <optional>

#include "app/lib/Runtime.h"

namespace App {

struct WindowOptions {
    bool Fullscreen = false;
    int Width = 540; // window size in screen coordinates
    int Height = 960;
    std::optional<double> Seconds;      // stop after this much game time
    std::filesystem::path ScreenshotPath; // written when stopping (empty: none)
};

// Runs the game in a window until it is closed (or the time is up); the process exit code.
int RunWindow(Runtime& runtime, const WindowOptions& options);

} // namespace App
