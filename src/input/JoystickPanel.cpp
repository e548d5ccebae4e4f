/*
 * Places and toggles the drawn joystick on its screen. Init must run first, since it caches the
 * rect that ring positions are computed against. Showing the body also moves the ring, through the
 * same conversion from y-up screen pixels to an anchored position that MoveFrame uses for outside
 * callers.
 */
#include "input/JoystickPanel.h"

#include "input/JoystickData.h"
#include "input/JoystickSystem.h"
#include "platform/ecs/World.h"
#include "platform/ui/Screen.h"

namespace Modules::Joystick {

void JoystickPanel::Init(Ecs::World& world, int screenEntity) {
    world.Get<JoystickPanelView>(screenEntity).View = *this;
    if (Engine::SceneObject* body = JoystickBody.Get()) body->SetActive(false);
    _baseRect = GetSceneObject().GetComponent<Engine::RectTransform>();
}

void JoystickPanel::SwitchJoystickBody(bool value) {
    if (Engine::SceneObject* body = JoystickBody.Get()) body->SetActive(value);
    // Only showing moves the ring; hiding leaves it where it was.
    if (value) MoveFrame(glm::vec2(PointerScreenPosition()));
}

bool JoystickPanel::IsBodyShown() const {
    const Engine::SceneObject* body = JoystickBody.Get();
    return body && body->ActiveSelf();
}

void JoystickPanel::MoveHandle(glm::vec2 position) {
    if (Engine::RectTransform* handle = Handle.Get()) handle->AnchoredPosition = position;
}

void JoystickPanel::MoveFrame(glm::vec2 position) {
    if (Engine::RectTransform* frame = Frame.Get())
        frame->AnchoredPosition = ScreenPointToAnchoredPosition(position);
}

glm::vec2 JoystickPanel::ScreenPointToAnchoredPosition(glm::vec2 screenPosition) const {
    const Engine::RectTransform* base = _baseRect.Get();
    const Engine::RectTransform* frame = Frame.Get();
    if (!base || !frame) return glm::vec2(0.0f);
    // The rect works in window pixels (y down).
    const glm::vec2 pixel(screenPosition.x, Engine::Screen::Size().y - screenPosition.y);
    // The layout is taken on each call, so a resized rect is picked up by the next conversion.
    const Engine::RectLayout layout = base->GetLayout(); // worked out once: it walks up to the canvas
    const std::optional<glm::vec2> local = layout.ScreenToLocal(pixel);
    if (!local) return glm::vec2(0.0f);
    const glm::vec2 size = layout.Size;
    // Adding Pivot * size turns the pivot-based point into one measured from the rect's corner,
    // and subtracting AnchorMax * size measures it from the ring's anchor. For a 1000 x 500 rect
    // with pivot (0.5, 0.5), anchor (0, 0) and local point (100, 50) the result is (600, 300).
    return *local - frame->AnchorMax * size + base->Pivot * size;
}

} // namespace Modules::Joystick
