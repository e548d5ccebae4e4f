#pragma once
// The OpenGL renderer of window mode: draws one frame of a SceneManager's loaded scenes from the main
// camera into the window (or an offscreen Framebuffer), in this order: opaque meshes (instanced by
// mesh, depth-tested, back faces of closed meshes culled, one directional light plus ambient),
// see-through meshes far to near, trails and particle billboards (blended, depth-tested, no depth
// writes), world-space canvases (health bars, facing the camera), then screen-space UI over
// everything in canvas order. See DrawList.h for what is gathered and how.
// The main camera is Camera::Main() when it belongs to the scenes being drawn; without one only the
// background and the screen-space UI are drawn. The projection follows the target's aspect.
// UI layouts are in Screen::Size() pixels and are scaled onto the target, so the picture is the same
// whatever the drawable size (high-DPI screens, resized windows, offscreen targets).
// The renderer only reads the scenes. A steady frame allocates nothing (buffers are kept and grown).
// Limitations: needs its window's GL context current and the window alive for its whole life; CPU
// frame times exclude GPU work still queued (call Finish inside a measurement to include it).
#include <memory>

#include "platform/render/DrawList.h"
#include "platform/render/IRenderer.h"
#include "platform/render/RendererSettings.h"
#include "platform/render/TextCache.h"
#include "platform/render/Window.h"

namespace Engine {

class Framebuffer;

class Renderer final : public IRenderer {
public:
    // A renderer drawing into `window`; nullptr (and a logged error) when its shaders do not build.
    static std::unique_ptr<Renderer> Create(Window& window, RendererSettings settings = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame (see the header comment) and records its CPU time.
    void Render(const SceneManager& scenes) override;
    const FrameTimer& GetFrameTimer() const override { return _timer; }

    // Draws into `target` instead of the window (nullptr: the window again). The target must outlive
    // its use here.
    void SetOffscreenTarget(Framebuffer* target) { _offscreen = target; }
    // Where the next frame goes.
    RenderTarget GetTarget() const;
    // Waits until the GPU has finished every frame drawn so far.
    void Finish();

    const RendererSettings& GetSettings() const { return _settings; }
    // What the last frame drew (tests, diagnostics).
    const DrawList& GetDrawList() const { return _drawList; }
    TextCache& GetTextCache() { return _text; }
    // True once a frame ended with an OpenGL error (the first one is logged).
    bool HadGlError() const { return _reportedGlError; }

private:
    struct Gpu;
    Renderer(Window& window, RendererSettings settings);

    Window& _window;
    RendererSettings _settings;
    Framebuffer* _offscreen = nullptr;
    DrawList _drawList;
    TextCache _text;
    FrameTimer _timer;
    std::unique_ptr<Gpu> _gpu;
    bool _reportedGlError = false;
};

} // namespace Engine
