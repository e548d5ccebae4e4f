#pragma once
// What the app's loop draws frames through: the GL Renderer in window mode, the NullRenderer in
// headless runs. A renderer only reads the scenes; drawing or not drawing never changes game state,
// so a run produces the same state with or without a window.
#include "platform/render/FrameTimer.h"

namespace Engine {

class SceneManager;

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // Draws one frame of every loaded scene of `scenes` (the persistent one included).
    virtual void Render(const SceneManager& scenes) = 0;
    // How long the frames took to draw.
    virtual const FrameTimer& GetFrameTimer() const = 0;
};

} // namespace Engine
