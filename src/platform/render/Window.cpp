/*
 * Opens an SDL window with an OpenGL 3.3 core context and handles its size, fullscreen state,
 * buffer swaps and pixel readback. Create builds a Window step by step and stores each handle or
 * flag as its step succeeds, so on an early return the destructor can undo a partly built one.
 * GetTarget describes the window's framebuffer at its current pixel size, and ReadPixels hands
 * that to ReadTargetPixels, which also accepts other framebuffers.
 */
#include "platform/render/Window.h"

#include <algorithm>
#include <string>

#include "platform/sdl/SdlLibraries.h"
#include <epoxy/gl.h>

#include "platform/services/Log.h"

namespace Engine {

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    std::string missing;
    if (!SdlLibraries::Load(missing)) {
        Log::Error("Window: " + missing);
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    if (Engine::Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: cannot start SDL video: ") + Engine::Sdl().SDL_GetError());
        return nullptr;
    }
    // Set after the subsystem has started, so a failed start is not paired with a quit in the
    // destructor.
    window->_videoInitialised = true;

    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // before SDL_CreateWindow.
    Engine::Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Engine::Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Engine::Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Engine::Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    Engine::Sdl().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Engine::Sdl().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Engine::Sdl().SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    Engine::Sdl().SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    Engine::Sdl().SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= settings.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const int width = std::max(1, settings.Width);
    const int height = std::max(1, settings.Height);
    window->_window = Engine::Sdl().SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, flags);
    if (!window->_window) {
        Log::Error(std::string("Window: cannot open a window: ") + Engine::Sdl().SDL_GetError());
        return nullptr;
    }
    Engine::Sdl().SDL_SetWindowMinimumSize(window->_window, std::max(1, settings.MinWidth), std::max(1, settings.MinHeight));
    // Stored even when the window starts in fullscreen, so that leaving that mode later has a size
    // to restore.
    window->_windowedSize = {width, height};
    window->_context = Engine::Sdl().SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        Log::Error(std::string("Window: cannot create an OpenGL 3.3 core context: ") + Engine::Sdl().SDL_GetError());
        return nullptr;
    }
    if (Engine::Sdl().SDL_GL_MakeCurrent(window->_window, static_cast<SDL_GLContext>(window->_context)) != 0) {
        Log::Error(std::string("Window: cannot make the OpenGL context current: ") + Engine::Sdl().SDL_GetError());
        return nullptr;
    }
    // epoxy encodes the version as major * 10 + minor, so 3.3 is 33, and 31 would be logged as 31
    // / 10 = 3 and 31 % 10 = 1. The query needs a current context, hence its place after
    // SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        Log::Error("Window: OpenGL 3.3 is not available (the context reports version " +
                   std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                   ")");
        return nullptr;
    }
    // The result is ignored on purpose: a refused swap interval does not make creation fail.
    window->SetVSync(settings.VSync);
    return window;
}

// Teardown runs in the reverse order of creation: the context goes before its window, and the
// window before the video subsystem.
Window::~Window() {
    if (_context) Engine::Sdl().SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) Engine::Sdl().SDL_DestroyWindow(_window);
    if (_videoInitialised) {
        Engine::Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last user of SDL also releases its process-wide state (its D-Bus connection and such).
        if (Engine::Sdl().SDL_WasInit(SDL_INIT_EVERYTHING) == 0) Engine::Sdl().SDL_Quit();
    }
}

glm::ivec2 Window::GetSize() const {
    int w = 0, h = 0;
    Engine::Sdl().SDL_GetWindowSize(_window, &w, &h);
    // A reported size of 0 is raised to 1, so callers can divide by either side, as for an aspect
    // ratio.
    return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 Window::GetDrawableSize() const {
    int w = 0, h = 0;
    Engine::Sdl().SDL_GL_GetDrawableSize(_window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

RenderTarget Window::GetTarget() const {
    const glm::ivec2 size = GetDrawableSize();
    return {0, size.x, size.y};
}

bool Window::SetVSync(int interval) {
    // Any positive interval becomes 1 and the rest become 0, so 2 asks for 1 and -1 turns syncing
    // off.
    const int wanted = interval > 0 ? 1 : 0;
    if (Engine::Sdl().SDL_GL_SetSwapInterval(wanted) == 0) return true;
    Log::Detail("Window: the driver refused swap interval " + std::to_string(wanted) + ": " +
                Engine::Sdl().SDL_GetError());
    return false;
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    // Has to be read before the switch, because afterwards GetSize would report the fullscreen
    // size.
    if (fullscreen) _windowedSize = GetSize();
    if (Engine::Sdl().SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: cannot change fullscreen mode: ") + Engine::Sdl().SDL_GetError());
        return;
    }
    // The size is set again just when it differs, so nothing is resized where the window system
    // has already restored it.
    if (!fullscreen && _windowedSize.x > 0 && GetSize() != _windowedSize)
        Engine::Sdl().SDL_SetWindowSize(_window, _windowedSize.x, _windowedSize.y);
}

bool Window::IsFullscreen() const {
    // This constant has more than one bit and includes the plain SDL_WINDOW_FULLSCREEN bit.
    // Comparing with the whole constant keeps exclusive fullscreen from matching, which a non-zero
    // test would not.
    return (Engine::Sdl().SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::Show() {
    Engine::Sdl().SDL_ShowWindow(_window);
}

void Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    // The target is taken once, so the returned width and height match the pixels in the buffer.
    const RenderTarget target = GetTarget();
    ReadTargetPixels(target, rgba);
    width = target.Width;
    height = target.Height;
}

void Window::Present() {
    Engine::Sdl().SDL_GL_SwapWindow(_window);
}

void Window::MakeCurrent() {
    Engine::Sdl().SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
}

// Leaves the target bound as the read framebuffer and the pack alignment at 1; code that relies on
// other values must set them again.
void ReadTargetPixels(const RenderTarget& target, std::vector<uint8_t>& rgba) {
    const auto rowBytes = static_cast<std::size_t>(target.Width) * 4;
    rgba.resize(rowBytes * static_cast<std::size_t>(target.Height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer);
    // GL_BACK names a buffer of the window's framebuffer. Framebuffer objects have colour
    // attachments instead and would raise a GL error, so their own read buffer setting stays in
    // use.
    if (target.Framebuffer == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.Width, target.Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom to top; images run top to bottom.
    for (int y = 0; y < target.Height / 2; ++y) {
        // With 5 rows, rows 0 and 1 swap with rows 4 and 3, and the middle row 2 stays where it
        // is.
        uint8_t* top = rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        uint8_t* bottom = rgba.data() + static_cast<std::size_t>(target.Height - 1 - y) * rowBytes;
        std::swap_ranges(top, top + rowBytes, bottom);
    }
}

} // namespace Engine
