#pragma once
// The game's desktop window: an SDL2 window with an OpenGL 3.3 core context (functions loaded through
// libepoxy). Portrait 540 x 960 by default, resizable and high-DPI aware: what is drawn follows the
// drawable size (SDL_GL_GetDrawableSize), which can be larger than the window size on high-DPI screens.
// The window initialises SDL's video subsystem itself and shuts it down when it closes, so headless
// runs, which never make a window, never touch SDL video.
// Frame order for the app: draw (Renderer::Render), optionally ReadPixels for a screenshot, Present.
// Limitations: one GL context, current on the thread that made the window; events (resizing, focus,
// keys, closing) are the app's loop's business, not this class's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace Engine {

struct WindowSettings {
    std::string Title = "Rampart";
    int Width = 540; // window size in screen coordinates
    int Height = 960;
    bool Resizable = true;
    bool Fullscreen = false; // desktop fullscreen
    bool Hidden = false;     // tests, benchmarks and one-shot screenshots need no visible window
    int VSync = 0;           // swap interval: 0 off, 1 every refresh
    // The smallest size the window can be made (screen coordinates): below it the UI's text gets too
    // small to read on the portrait reference layout.
    int MinWidth = 360;
    int MinHeight = 640;
};

// The framebuffer a frame is drawn into: a GL framebuffer name (0: the window) and its size in pixels.
struct RenderTarget {
    unsigned Framebuffer = 0;
    int Width = 1;
    int Height = 1;
};

class Window {
public:
    // Opens a window with a current GL 3.3 core context; nullptr (and a logged error saying why) when
    // there is no display or no such context.
    static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's size in screen coordinates.
    glm::ivec2 GetSize() const;
    // The size of what is drawn, in pixels (larger than GetSize on high-DPI screens); at least 1 x 1.
    glm::ivec2 GetDrawableSize() const;
    // The window's own framebuffer at the current drawable size.
    RenderTarget GetTarget() const;

    // Sets the swap interval (0 off, 1 on); false when the driver refuses (a logged detail: many
    // drivers, Xvfb's among them, have no say over it, and nothing is wrong).
    bool SetVSync(int interval);
    // Switches desktop fullscreen on or off. Leaving it puts the window back to the size it had, also
    // where no window manager does that (a bare X server leaves the window at the desktop's size).
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    // Flips between desktop fullscreen and the window (F11, Alt+Enter).
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    // Shows a hidden window.
    void Show();

    // Copies what has been drawn this frame (the back buffer; call before Present) into `rgba`: rows
    // top to bottom, 4 bytes per pixel; `width` and `height` receive the size. The buffer's storage
    // is reused from call to call.
    void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Shows the frame (swaps the buffers).
    void Present();

    // Makes this window's GL context current (after another context was used).
    void MakeCurrent();
    // The SDL window, for the app's event handling.
    SDL_Window* GetSdlWindow() const { return _window; }

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr; // SDL_GLContext
    bool _videoInitialised = false;
    glm::ivec2 _windowedSize{0, 0}; // the size before fullscreen, to return to
};

// Reads `target`'s colour pixels into `rgba` as Window::ReadPixels does (current context).
void ReadTargetPixels(const RenderTarget& target, std::vector<uint8_t>& rgba);

} // namespace Engine
