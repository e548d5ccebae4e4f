#pragma once
// Shared pieces of the rendering tests: a small world with a main camera and helpers that build
// meshes and UI, and a GL fixture that draws it into an offscreen target of a hidden window. GL
// tests skip when no window with an OpenGL 3.3 context can be made (no display).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/camera/Camera.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace RenderTest {

// The portrait target every GL test draws into.
inline constexpr int kWidth = 540;
inline constexpr int kHeight = 960;

// A scene with a main camera at the origin looking along +z; the screen is `screen` pixels.
struct World {
    explicit World(glm::vec2 screen = {1080.0f, 1920.0f}) {
        Engine::Screen::SetSize(screen);
        Scenes.CreateScene("Main");
        Engine::SceneObject& object = Scenes.CreateObject("Camera");
        object.SetTag(Engine::Camera::kMainCameraTag);
        Camera = &object.AddComponent<Engine::Camera>();
        Camera->SetViewportSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    ~World() { Engine::Screen::SetSize({1080.0f, 1920.0f}); }

    Engine::MeshRenderer& MakeMesh(const std::string& name, Engine::PrimitiveType mesh, glm::vec3 position,
                                   glm::vec4 color, glm::vec3 scale = glm::vec3(1.0f)) {
        Engine::SceneObject& object = Scenes.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer.Mesh = mesh;
        renderer.Material = std::make_shared<Engine::Material>(color);
        return renderer;
    }
    Engine::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
        auto& canvas = Scenes.CreateObject(name).AddComponent<Engine::Canvas>();
        canvas.SortOrder = sortOrder;
        return canvas;
    }
    // A widget with its lower-left corner at (x, y) of its parent, size (w, h), in canvas units.
    Engine::RectTransform& MakeRect(Engine::SceneObject& parent, const std::string& name, float x, float y,
                                    float w, float h) {
        Engine::SceneObject& object = Scenes.CreateObject(name, &parent);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0.0f, 0.0f};
        rect.AnchoredPosition = {x, y};
        rect.SizeDelta = {w, h};
        return rect;
    }
    Engine::Image& MakeImage(Engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                             float h, glm::vec4 color) {
        auto& image = MakeRect(parent, name, x, y, w, h).GetSceneObject().AddComponent<Engine::Image>();
        image.Color = color;
        return image;
    }
    Engine::Text& MakeText(Engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                           float h, const std::string& content, float fontSize, glm::vec4 color) {
        auto& text = MakeRect(parent, name, x, y, w, h).GetSceneObject().AddComponent<Engine::Text>();
        text.Content = content;
        text.FontSize = fontSize;
        text.Color = color;
        return text;
    }

    Engine::SceneManager Scenes;
    Engine::Camera* Camera = nullptr;
};

// An RGBA image read back from a target, rows top to bottom.
struct Pixels {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Data;

    glm::ivec4 At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
        return {Data[i], Data[i + 1], Data[i + 2], Data[i + 3]};
    }
    // Pixels in [x0, x1) x [y0, y1) for which `match` holds.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(glm::ivec4)>& match) const {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) count += match(At(x, y)) ? 1 : 0;
        }
        return count;
    }
};

// True when a pixel is within `tolerance` of an 8-bit colour on every channel but alpha.
inline bool Near(glm::ivec4 pixel, glm::ivec3 color, int tolerance = 12) {
    const glm::ivec3 d = glm::abs(glm::ivec3(pixel) - color);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}
// A pixel as text, for failure messages.
inline std::string Str(glm::ivec4 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
           std::to_string(p.a) + ")";
}
// The background colour of the default settings, as 8-bit values.
inline glm::ivec3 Background() {
    const glm::vec4 c = Engine::RendererSettings{}.ClearColor;
    return glm::ivec3(glm::round(glm::vec3(c) * 255.0f));
}
// Which channel dominates clearly: 0 red, 1 green, 2 blue, -1 none.
inline int Dominant(glm::ivec4 p) {
    for (int c = 0; c < 3; ++c) {
        if (p[c] > 100 && p[c] > 2 * p[(c + 1) % 3] + 20 && p[c] > 2 * p[(c + 2) % 3] + 20) return c;
    }
    return -1;
}

// Opening and closing SDL video and the GL driver leaves a few allocations of those libraries
// unreleased (D-Bus, Mesa); the leak checker is told to ignore what is allocated meanwhile, so it
// still reports every leak of the project's own code.
class ThirdPartyAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    ThirdPartyAllocations() {
        __lsan_disable();
    }
    ~ThirdPartyAllocations() {
        __lsan_enable();
    }
#else
    ThirdPartyAllocations() = default;
#endif
    ThirdPartyAllocations(const ThirdPartyAllocations&) = delete;
    ThirdPartyAllocations& operator=(const ThirdPartyAllocations&) = delete;

    // Keeps the loaded GL driver libraries in memory until the process ends: closing SDL video
    // unloads them with caches still allocated, which the leak checker would otherwise report as lost.
    static void PinGraphicsDrivers() {
#if defined(__SANITIZE_ADDRESS__)
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void*) {
                const std::string path = info->dlpi_name ? info->dlpi_name : "";
                if (path.find("_dri.so") != std::string::npos || path.find("mesa") != std::string::npos ||
                    path.find("libLLVM") != std::string::npos || path.find("libGL") != std::string::npos ||
                    path.find("libEGL") != std::string::npos) {
                    dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                }
                return 0;
            },
            nullptr);
#endif
    }
};

// Draws worlds into a 540 x 960 offscreen target of a hidden window shared by the whole suite.
class GlTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        [[maybe_unused]] const ThirdPartyAllocations ignored;
        Engine::WindowSettings settings;
        settings.Hidden = true;
        SharedWindow() = Engine::Window::Create(settings);
        ThirdPartyAllocations::PinGraphicsDrivers();
    }
    static void TearDownTestSuite() {
        [[maybe_unused]] const ThirdPartyAllocations ignored;
        SharedWindow().reset();
    }

protected:
    void SetUp() override {
        if (!SharedWindow()) GTEST_SKIP() << "no display with OpenGL 3.3 (run under xvfb-run)";
        MakeRenderer({});
    }
    void TearDown() override {
        if (RendererUnderTest) {
            EXPECT_FALSE(RendererUnderTest->HadGlError()) << "a frame ended with a GL error";
        }
        RendererUnderTest.reset();
        Target.reset();
    }
    // Replaces the renderer (other settings, e.g. a font path).
    void MakeRenderer(const Engine::RendererSettings& settings) {
        if (RendererUnderTest) {
            EXPECT_FALSE(RendererUnderTest->HadGlError());
        }
        RendererUnderTest.reset();
        Target.reset();
        RendererUnderTest = Engine::Renderer::Create(*SharedWindow(), settings);
        ASSERT_NE(RendererUnderTest, nullptr);
        Target = Engine::Framebuffer::Create(kWidth, kHeight);
        ASSERT_NE(Target, nullptr);
        RendererUnderTest->SetOffscreenTarget(Target.get());
    }
    // Draws one frame of `world` and reads it back.
    Pixels Draw(const World& world) {
        RendererUnderTest->Render(world.Scenes);
        Pixels pixels;
        pixels.Width = Target->GetWidth();
        pixels.Height = Target->GetHeight();
        Target->ReadPixels(pixels.Data);
        return pixels;
    }

    static std::unique_ptr<Engine::Window>& SharedWindow() {
        static std::unique_ptr<Engine::Window> window;
        return window;
    }

    std::unique_ptr<Engine::Renderer> RendererUnderTest;
    std::unique_ptr<Engine::Framebuffer> Target;
};

} // namespace RenderTest
