#pragma once
// The renderer of headless runs: draws nothing, reads no clock and touches neither SDL nor GL.
#include "platform/render/IRenderer.h"

namespace Engine {

class NullRenderer final : public IRenderer {
public:
    // Does nothing.
    void Render(const SceneManager& scenes) override { (void)scenes; }
    // Always empty.
    const FrameTimer& GetFrameTimer() const override { return _timer; }

private:
    FrameTimer _timer;
};

} // namespace Engine
