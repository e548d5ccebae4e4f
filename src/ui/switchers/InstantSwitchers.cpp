/*
 * Flips the enabled or active state of the referenced objects and hands over to the next switcher
 * in the same call, with current telling the chain its position.
 */
#include "ui/switchers/InstantSwitchers.h"

#include "platform/scene/SceneObject.h"

namespace UICoreECS {

namespace {
// Accepts null, so a canvas without a raycaster, or the reverse, still switches the part it has.
void Switch(Engine::Component* component, bool on) {
    if (component) component->SetEnabled(on);
}
} // namespace

void ActiveSwitcher::Show(int current) {
    if (Engine::SceneObject* screen = _screen.Get()) screen->SetActive(true);
    // Outside the test above: a missing object must not cut off the later switchers.
    ShowNext(current);
}

void ActiveSwitcher::Hide(int current) {
    if (Engine::SceneObject* screen = _screen.Get()) screen->SetActive(false);
    HideNext(current);
}

void CanvasSwitcher::Show(int current) {
    Switch(_canvas.Get(), true);
    Switch(_raycaster.Get(), true);
    ShowNext(current);
}

void CanvasSwitcher::Hide(int current) {
    Switch(_canvas.Get(), false);
    Switch(_raycaster.Get(), false);
    HideNext(current);
}

void RaycasterSwitcher::Show(int current) {
    Switch(_raycaster.Get(), true);
    ShowNext(current);
}

void RaycasterSwitcher::Hide(int current) {
    Switch(_raycaster.Get(), false);
    HideNext(current);
}

} // namespace UICoreECS
