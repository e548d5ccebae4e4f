#include "app/lib/WindowRunner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "feedback/MusicPlayer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SdlMixerAudioBackend.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace App {
namespace {

using Clock = std::chrono::steady_clock;

std::optional<Engine::Key> MapKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Engine::Key>(static_cast<int>(Engine::Key::A) + (code - SDLK_a));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Engine::Key>(static_cast<int>(Engine::Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_ESCAPE: return Engine::Key::Escape;
    case SDLK_RETURN: return Engine::Key::Enter;
    case SDLK_SPACE: return Engine::Key::Space;
    case SDLK_UP: return Engine::Key::Up;
    case SDLK_DOWN: return Engine::Key::Down;
    case SDLK_LEFT: return Engine::Key::Left;
    case SDLK_RIGHT: return Engine::Key::Right;
    case SDLK_LALT:
    case SDLK_RALT: return Engine::Key::Alt;
    default: return std::nullopt;
    }
}

// Sleeps until `deadline` without spinning for most of the wait.
void SleepUntil(Clock::time_point deadline) {
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) return;
        const auto left = deadline - now;
        if (left > std::chrono::milliseconds(2)) std::this_thread::sleep_for(left - std::chrono::milliseconds(1));
        else std::this_thread::yield();
    }
}

class WindowSession {
public:
    WindowSession(Runtime& runtime, Engine::Window& window, Engine::Renderer& renderer, Engine::IAudioBackend& audio)
        : _runtime(runtime), _window(window), _renderer(renderer), _audio(audio) {}
    ~WindowSession() { HideOverlay(); }

    int Run(const WindowOptions& options) {
        UpdateSizes();
        auto last = Clock::now();
        double gameTime = 0.0;
        while (!_quit) {
            const auto frameStart = Clock::now();
            PollEvents();
            if (_quit) break;
            const double delta = std::chrono::duration<double>(frameStart - last).count();
            last = frameStart;
            if (!_paused) {
                _runtime.GetLoop().Tick(delta);
                gameTime += std::min(delta, 1.0 / 3.0);
            }
            const bool stop = options.Seconds && gameTime >= *options.Seconds;
            // A paused picture does not change: it is drawn once, and again only when the window asks
            // (exposed, resized) or a screenshot wants it.
            const bool draw = !_paused || !_pictureShown || _screenshotRequested || stop;
            if (draw) {
                _renderer.Render(_runtime.GetScenes());
                if (_screenshotRequested || (stop && !options.ScreenshotPath.empty())) {
                    const auto path =
                        stop && !options.ScreenshotPath.empty() ? options.ScreenshotPath : NextScreenshotPath();
                    if (!SaveFrame(path) && stop) return 1;
                    _screenshotRequested = false;
                }
                _window.Present();
                _pictureShown = true;
            }
            if (stop) break;
            if (_paused) {
                // Nothing runs while paused: sleep until the player or the window does something.
                SDL_WaitEventTimeout(nullptr, 500);
                continue;
            }
            // Frame pacing: the target frame rate.
            const int fps = Engine::Application::TargetFrameRate();
            if (fps > 0) SleepUntil(frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
        }
        _runtime.Flush();
        return 0;
    }

private:
    void UpdateSizes() {
        const glm::ivec2 size = _window.GetSize();
        Engine::Screen::SetSize(glm::vec2(size));
        if (Engine::Camera* camera = Engine::Camera::Main()) camera->SetViewportSize(size.x, size.y);
    }

    void SetPaused(bool paused) {
        if (_paused == paused) return;
        _paused = paused;
        _pictureShown = false;
        SDL_SetWindowTitle(_window.GetSdlWindow(), paused ? "Rampart (paused: Esc or P resumes)" : "Rampart");
        if (paused) _runtime.GetInput().ReleaseAll();
        _audio.SetPaused(paused);
        if (paused) ShowOverlay();
        else HideOverlay();
    }

    // The pause overlay: a canvas above every other, dimming the game, with the way back. It lives in
    // the scene kept across loads and only while paused (the game's own state never sees it).
    void ShowOverlay() {
        Engine::SceneManager& scenes = _runtime.GetScenes();
        Engine::SceneObject& root = scenes.CreateObject("PauseOverlay", scenes.GetPersistentScene());
        auto& canvas = root.AddComponent<Engine::Canvas>();
        canvas.SortOrder = 1000;
        auto& dim = scenes.CreateObject("Dim", &root);
        Stretch(dim.AddComponent<Engine::RectTransform>());
        dim.AddComponent<Engine::Image>().Color = {0.0f, 0.0f, 0.0f, 0.6f};
        AddLabel(root, "Title", "Paused", 120.0f, 80.0f);
        AddLabel(root, "Hint", "Esc or P to resume", 56.0f, -80.0f);
        _overlay = &root;
    }
    void HideOverlay() {
        if (Engine::SceneObject* overlay = _overlay.Get()) _runtime.GetScenes().DestroyImmediate(*overlay);
        _overlay = nullptr;
    }
    static void Stretch(Engine::RectTransform& rect) {
        rect.AnchorMin = {0.0f, 0.0f};
        rect.AnchorMax = {1.0f, 1.0f};
        rect.SizeDelta = {0.0f, 0.0f};
    }
    void AddLabel(Engine::SceneObject& root, const char* name, const char* content, float size, float y) {
        auto& object = _runtime.GetScenes().CreateObject(name, &root);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SizeDelta = {1000.0f, size * 1.5f};
        rect.AnchoredPosition = {0.0f, y};
        auto& text = object.AddComponent<Engine::Text>();
        text.Content = content;
        text.FontSize = size;
        text.Color = {1.0f, 1.0f, 1.0f, 1.0f};
        text.RaycastTarget = false;
    }

    void PollEvents() {
        SDL_Event e;
        const glm::vec2 size = glm::vec2(_window.GetSize());
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: _quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    _pictureShown = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    SetPaused(true);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (_paused) break;
                const glm::vec2 at(e.tfinger.x * size.x, e.tfinger.y * size.y);
                if (e.type == SDL_FINGERDOWN) _runtime.GetInput().Push(Engine::InputEvent::PointerDown(at));
                else if (e.type == SDL_FINGERUP) _runtime.GetInput().Push(Engine::InputEvent::PointerUp(at));
                else _runtime.GetInput().Push(Engine::InputEvent::PointerMove(at));
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat) OnKeyDown(e.key.keysym);
                break;
            case SDL_KEYUP:
                if (auto key = MapKey(e.key.keysym.sym)) _runtime.GetInput().Push(Engine::InputEvent::KeyUp(*key));
                break;
            default: break;
            }
        }
    }

    void OnKeyDown(const SDL_Keysym& sym) {
        const bool alt = (sym.mod & KMOD_ALT) != 0;
        if (sym.sym == SDLK_F11 || (alt && sym.sym == SDLK_RETURN)) {
            _window.ToggleFullscreen();
            UpdateSizes();
            _pictureShown = false;
            return;
        }
        if (sym.sym == SDLK_ESCAPE || sym.sym == SDLK_p) {
            SetPaused(!_paused);
            return;
        }
        if (sym.sym == SDLK_m) {
            Engine::Audio::ToggleMuted();
            return;
        }
        if (sym.sym == SDLK_n) {
            Modules::RP::MusicPlayer::ToggleMusic();
            return;
        }
        if (sym.sym == SDLK_F12) {
            _screenshotRequested = true;
            return;
        }
        if (!_paused)
            if (auto key = MapKey(sym.sym)) _runtime.GetInput().Push(Engine::InputEvent::KeyDown(*key));
    }

    std::filesystem::path NextScreenshotPath() const {
        const auto dir = Engine::ResolveDataDirectory(_runtime.GetOptions().DataDirectory.string()) / "screenshots";
        for (int n = 1;; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "rampart-%04d.png", n);
            std::error_code ec;
            if (!std::filesystem::exists(dir / name, ec)) return dir / name;
        }
    }

    bool SaveFrame(const std::filesystem::path& path) {
        int w = 0, h = 0;
        _window.ReadPixels(_pixels, w, h);
        if (!Engine::SavePng(path.string(), _pixels, w, h)) {
            Engine::Log::Error("cannot write the screenshot " + path.string());
            return false;
        }
        Engine::Log::Info("screenshot written: " + path.string());
        return true;
    }

    Runtime& _runtime;
    Engine::Window& _window;
    Engine::Renderer& _renderer;
    Engine::IAudioBackend& _audio;
    Engine::Ref<Engine::SceneObject> _overlay;
    std::vector<uint8_t> _pixels;
    bool _quit = false;
    bool _paused = false;
    bool _pictureShown = false; // the window shows the current picture (a paused frame need not be drawn again)
    bool _screenshotRequested = false;
};

} // namespace

int RunWindow(Runtime& runtime, const WindowOptions& options) {
    // The mouse produces the same finger events as a phone; real touches do not double as a mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Engine::WindowSettings settings;
    settings.Fullscreen = options.Fullscreen;
    settings.VSync = Engine::Application::VSyncCount();
    auto window = Engine::Window::Create(settings);
    if (!window) {
        std::fprintf(stderr, "rampart: cannot open a window (no display?); run with --headless\n");
        return 1;
    }
    auto renderer = Engine::Renderer::Create(*window);
    if (!renderer) {
        std::fprintf(stderr, "rampart: cannot start the renderer\n");
        return 1;
    }
    // Sound only with the window; without a device the silent backend keeps the same timing.
    auto audio = Engine::SdlMixerAudioBackend::OpenOrSilent();
    Engine::Audio::SetBackend(audio.get());
    WindowSession session(runtime, *window, *renderer, *audio);
    const int code = session.Run(options);
    Engine::Audio::SetBackend(nullptr);
    audio.reset();
    renderer.reset(); // before the window and its GL context
    return code;
}

} // namespace App
