#pragma once
// The switchers that act at once and pass straight on to the next one of their chain: an object
// switched on or off, a canvas (with its raycaster) enabled or disabled, a raycaster alone (input to
// the screen blocked while it animates, the screen still drawn). They never take the screen's lock.
#include "platform/scene/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "ui/AScreenSwitcher.h"

namespace UICoreECS {

// Activates `_screen` when shown, deactivates it when hidden.
class ActiveSwitcher : public AScreenSwitcher {
public:
    Engine::Ref<Engine::SceneObject> _screen;

    void Show(int current) override;
    void Hide(int current) override;
};

// Enables the canvas and its raycaster when shown, disables both when hidden.
class CanvasSwitcher : public AScreenSwitcher {
public:
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::GraphicRaycaster> _raycaster;

    Engine::Canvas* GetCanvas() const { return _canvas.Get(); }
    void Show(int current) override;
    void Hide(int current) override;
};

// Enables the raycaster when shown, disables it when hidden.
class RaycasterSwitcher : public AScreenSwitcher {
public:
    Engine::Ref<Engine::GraphicRaycaster> _raycaster;

    void Show(int current) override;
    void Hide(int current) override;
};

} // namespace UICoreECS
