#include "app/lib/WindowRunner.h"

#include "platform/sdl/SdlLibraries.h"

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
#include "platform/services/ScreenCapture.h"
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

// Sleeps until `deadline`. The kernel's timers wake a sleeper within well under a millisecond, so
// the whole wait is one sleep: spinning (or yielding in a loop) through its last part burned a few
// percent of a core every frame for no gain a player could see.
void SleepUntil(Clock::time_point deadline) {
    std::this_thread::sleep_until(deadline);
}

class WindowSession {
public:
    WindowSession(Runtime& runtime, Engine::Window& window, Engine::Renderer& renderer, Engine::IAudioBackend& audio)
        : _runtime(runtime), _window(window), _renderer(renderer), _audio(audio) {
        // Game code's screenshots go where F12's go, under the name it asks for.
        Engine::ScreenCapture::SetHandler([this](const std::string& fileName) { _requestedShot = fileName; });
        // Shortcuts are read from the input's key presses, so a script's `key` actions reach them as
        // the keyboard's do.
        _shortcuts = _runtime.GetInput().AddListener([this](const Engine::Input& input) { OnShortcutKeys(input); });
    }
    ~WindowSession() {
        Engine::ScreenCapture::SetHandler({});
        _runtime.GetInput().RemoveListener(_shortcuts);
        HideNote();
        HideOverlay();
    }

    int Run(const WindowOptions& options) {
        UpdateSizes();
        auto last = Clock::now();
        double gameTime = 0.0;
        while (!_quit) {
            const auto frameStart = Clock::now();
            PollEvents();
            if (_quit) break;
            if (Engine::Application::TakePauseRequest()) SetPaused(true);
            if (_note.Get() && frameStart >= _noteUntil) HideNote();
            // Without a window manager a size change may come with no event: the sizes follow anyway.
            if (_window.GetSize() != _size || _window.GetDrawableSize() != _drawable) UpdateSizes();
            const double delta = std::chrono::duration<double>(frameStart - last).count();
            last = frameStart;
            if (!_paused) {
                _runtime.GetLoop().Tick(delta);
                gameTime += std::min(delta, 1.0 / 3.0);
            }
            const bool stop = options.Seconds && gameTime >= *options.Seconds;
            // A paused picture does not change: it is drawn once, and again only when the window asks
            // (exposed, resized), a note comes or goes, or a screenshot wants it.
            const bool draw = !_paused || !_pictureShown || _screenshotRequested || !_requestedShot.empty() || stop;
            if (draw) {
                _renderer.Render(_runtime.GetScenes());
                if (_screenshotRequested || (stop && !options.ScreenshotPath.empty())) {
                    const bool requested = _screenshotRequested;
                    const auto path =
                        stop && !options.ScreenshotPath.empty() ? options.ScreenshotPath : NextScreenshotPath();
                    const bool saved = SaveFrame(path);
                    if (!saved && stop) return 1;
                    _screenshotRequested = false;
                    if (requested) ShowNote(saved ? "Screenshot saved: " + path.filename().string() : "Screenshot failed");
                }
                if (!_requestedShot.empty()) {
                    SaveFrame(ScreenshotFolder() / _requestedShot);
                    _requestedShot.clear();
                }
                _window.Present();
                _pictureShown = true;
            }
            if (stop) break;
            if (_paused) {
                // Nothing runs while paused: sleep until the player or the window does something.
                Engine::Sdl().SDL_WaitEventTimeout(nullptr, 500);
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
        _size = size;
        _drawable = _window.GetDrawableSize();
        Engine::Screen::SetSize(glm::vec2(size));
        if (Engine::Camera* camera = Engine::Camera::Main()) camera->SetViewportSize(size.x, size.y);
    }

    void SetPaused(bool paused) {
        if (_paused == paused) return;
        _paused = paused;
        _pictureShown = false;
        Engine::Sdl().SDL_SetWindowTitle(_window.GetSdlWindow(), paused ? "Rampart (paused: tap, Esc or P resumes)" : "Rampart");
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
        canvas.ScaleMode = Engine::CanvasScaleMode::Expand;
        auto& dim = scenes.CreateObject("Dim", &root);
        Stretch(dim.AddComponent<Engine::RectTransform>());
        dim.AddComponent<Engine::Image>().Color = {0.0f, 0.0f, 0.0f, 0.6f};
        AddLabel(root, "Title", "Paused", 120.0f, 80.0f);
        AddLabel(root, "Hint", "Tap, Esc or P to resume", 56.0f, -80.0f);
        _overlay = &root;
    }
    // A short note at the foot of the screen (mute, screenshot) that goes by itself after a while.
    void ShowNote(const std::string& content) {
        HideNote();
        Engine::SceneManager& scenes = _runtime.GetScenes();
        Engine::SceneObject& root = scenes.CreateObject("ShortcutNote", scenes.GetPersistentScene());
        root.AddComponent<Engine::Canvas>().SortOrder = 1001;
        auto& back = scenes.CreateObject("Back", &root);
        auto& rect = back.AddComponent<Engine::RectTransform>();
        rect.AnchorMin = rect.AnchorMax = {0.5f, 0.0f};
        rect.SizeDelta = {900.0f, 110.0f};
        rect.AnchoredPosition = {0.0f, 160.0f};
        back.AddComponent<Engine::Image>().Color = {0.0f, 0.0f, 0.0f, 0.7f};
        AddLabel(back, "Text", content.c_str(), 52.0f, 0.0f);
        _note = &root;
        _noteUntil = Clock::now() + std::chrono::milliseconds(1800);
        _pictureShown = false;
    }
    void HideNote() {
        if (Engine::SceneObject* note = _note.Get()) {
            _runtime.GetScenes().DestroyImmediate(*note);
            _pictureShown = false;
        }
        _note = nullptr;
    }
    void ToggleMute() {
        Engine::Audio::ToggleMuted();
        ShowNote(Engine::Audio::IsMuted() ? "Sound off (M)" : "Sound on (M)");
    }
    void ToggleFullscreen() {
        _window.ToggleFullscreen();
        UpdateSizes();
        _pictureShown = false;
    }

    // The desktop shortcuts as the input saw them this frame (keyboard or script).
    void OnShortcutKeys(const Engine::Input& input) {
        using Engine::Key;
        if (input.KeyPressedThisFrame(Key::F11) || (input.IsKeyHeld(Key::Alt) && input.KeyPressedThisFrame(Key::Enter)))
            ToggleFullscreen();
        if (input.KeyPressedThisFrame(Key::M)) ToggleMute();
        if (input.KeyPressedThisFrame(Key::N)) Modules::RP::MusicPlayer::ToggleMusic();
        if (input.KeyPressedThisFrame(Key::F12)) _screenshotRequested = true;
        if (input.KeyPressedThisFrame(Key::Escape) || input.KeyPressedThisFrame(Key::P)) SetPaused(!_paused);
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
        while (Engine::Sdl().SDL_PollEvent(&e)) {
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
                if (_paused) {
                    // A tap resumes (touch players have no keys); the tap itself does not reach the game.
                    if (e.type == SDL_FINGERUP) SetPaused(false);
                    break;
                }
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

    // Playing, every key goes to the input (the shortcuts are read from there, see OnShortcutKeys);
    // paused, the game's input stands still, so the shortcuts are taken here.
    void OnKeyDown(const SDL_Keysym& sym) {
        if (!_paused) {
            if (auto key = MapKey(sym.sym)) _runtime.GetInput().Push(Engine::InputEvent::KeyDown(*key));
            return;
        }
        const bool alt = (sym.mod & KMOD_ALT) != 0;
        if (sym.sym == SDLK_F11 || (alt && sym.sym == SDLK_RETURN)) ToggleFullscreen();
        else if (sym.sym == SDLK_ESCAPE || sym.sym == SDLK_p) SetPaused(false);
        else if (sym.sym == SDLK_m) ToggleMute();
        else if (sym.sym == SDLK_n) Modules::RP::MusicPlayer::ToggleMusic();
        else if (sym.sym == SDLK_F12) _screenshotRequested = true;
    }

    std::filesystem::path ScreenshotFolder() const {
        return Engine::ResolveDataDirectory(_runtime.GetOptions().DataDirectory.string()) / "screenshots";
    }

    std::filesystem::path NextScreenshotPath() const {
        const auto dir = ScreenshotFolder();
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
    Engine::Ref<Engine::SceneObject> _note;
    Clock::time_point _noteUntil{};
    int _shortcuts = 0; // the input listener id
    glm::ivec2 _size{0, 0}, _drawable{0, 0}; // as last applied to the screen and the camera
    std::vector<uint8_t> _pixels;
    bool _quit = false;
    bool _paused = false;
    bool _pictureShown = false; // the window shows the current picture (a paused frame need not be drawn again)
    bool _screenshotRequested = false;
    std::string _requestedShot; // a screenshot game code asked for (file name), empty when none
};

} // namespace

int RunWindow(Runtime& runtime, const WindowOptions& options) {
    if (std::string missing; !Engine::SdlLibraries::Load(missing)) {
        std::fprintf(stderr, "rampart: cannot open a window: %s; run with --headless\n", missing.c_str());
        return 1;
    }
    // The mouse produces the same finger events as a phone; real touches do not double as a mouse.
    Engine::Sdl().SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    Engine::Sdl().SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Engine::WindowSettings settings;
    settings.Fullscreen = options.Fullscreen;
    settings.Width = options.Width;
    settings.Height = options.Height;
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
