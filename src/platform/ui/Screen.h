#pragma once
// The size of the screen (the window's drawable area, or the headless screen) in pixels. The app sets
// it when the window opens or is resized; screen-space canvases scale to it. Headless runs keep the
// default, a 1080 x 1920 portrait phone screen.
// Limitations: one screen per process; main thread only.
#include <glm/vec2.hpp>

namespace Engine::Screen {

// The screen's width and height in pixels.
glm::vec2 Size();
// Sets the screen size; values below one pixel count as one (a minimised window).
void SetSize(glm::vec2 pixels);

} // namespace Engine::Screen
