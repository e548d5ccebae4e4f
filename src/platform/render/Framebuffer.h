#pragma once
// An offscreen render target (colour RGBA8 and a 24-bit depth buffer) for tests, benchmarks and
// screenshots at a size other than the window's. Needs a current GL context (a Window, possibly
// hidden) for its whole life.
// Limitations: no multisampling; its GL objects belong to the context current when it was made.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Window.h"

namespace Engine {

class Framebuffer {
public:
    // A target of `width` x `height` pixels; nullptr (and a logged error) when GL refuses it.
    static std::unique_ptr<Framebuffer> Create(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Where Renderer draws into this target.
    RenderTarget GetTarget() const { return {_framebuffer, _width, _height}; }
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    // Copies the colour pixels into `rgba` (rows top to bottom, 4 bytes per pixel).
    void ReadPixels(std::vector<uint8_t>& rgba) const { ReadTargetPixels(GetTarget(), rgba); }

private:
    Framebuffer() = default;

    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
    int _width = 0;
    int _height = 0;
};

} // namespace Engine
