#pragma once
// The screen system's components: requests, the created screens and the "was shown" tag.
// Limitations: a request's entity is destroyed when the request has been handled, so put a request
// on an entity of its own.
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"
#include "ui/ECSUIScreen.h"

namespace UICoreECS {

// A request to show screen ID on Layer (ID -100: hide every visible screen of Layer).
struct ShowScreenTag {
    int Layer = 0;
    int ID = 0;
};

// The id that hides a layer without showing anything.
inline constexpr int HideAllScreensID = -100;

// One created screen. Removing the component (also when the world is destroyed) destroys the
// screen's scene object.
struct UIScreen {
    int Layer = 0;
    int ID = 0;
    bool Active = false; // currently shown
    Engine::Ref<ECSUIScreen> Screen;

    static void AutoReset(UIScreen& screen) {
        if (ECSUIScreen* s = screen.Screen.Get()) Engine::Destroy(s->GetSceneObject());
        screen = UIScreen{};
    }
};

// Put on a screen's UIScreen entity whenever it is shown; removed when "UICore" runs next.
struct ScreenUpdateTag {};

} // namespace UICoreECS
