#pragma once
// Shared pieces of the UI tests: a scene with helpers that build canvases and widgets.
#include <string>

#include <glm/vec2.hpp>

#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace UiTest {

struct Stage {
    explicit Stage(glm::vec2 screen = {1080.0f, 1920.0f}) : Ui(Scenes) {
        Engine::Screen::SetSize(screen);
        Scenes.CreateScene("Main");
    }
    ~Stage() { Engine::Screen::SetSize({1080.0f, 1920.0f}); }

    // A screen-space canvas (with a raycaster unless told otherwise).
    Engine::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0, bool raycaster = true) {
        Engine::SceneObject& object = Scenes.CreateObject(name);
        auto& canvas = object.AddComponent<Engine::Canvas>();
        canvas.SortOrder = sortOrder;
        if (raycaster) object.AddComponent<Engine::GraphicRaycaster>();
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
                             float h) {
        return MakeRect(parent, name, x, y, w, h).GetSceneObject().AddComponent<Engine::Image>();
    }
    // The name of the topmost hit at a pixel, or "".
    std::string HitName(glm::vec2 pixel) const {
        const Engine::Graphic* hit = Ui.Raycast(pixel);
        return hit ? hit->GetSceneObject().GetName() : "";
    }

    Engine::SceneManager Scenes;
    Engine::UiSystem Ui;
};

} // namespace UiTest
