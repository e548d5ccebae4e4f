/*
 * Keeps click listeners under ids that count up, and tracks whether the pointer holds the button
 * down. A click calls the listeners in the order they were added, without looking at the pressed
 * state.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/services/Assert.h"

namespace Engine {

int Button::AddListener(Listener listener) {
    RAMPART_ASSERT(static_cast<bool>(listener), "Button::AddListener: empty listener");
    _listeners.push_back({_nextId, std::move(listener)});
    return _nextId++;
}

void Button::RemoveListener(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.Id == id; });
}

void Button::OnPointerDown(const PointerEventData& event) {
    (void)event;
    _pressed = Interactable;
}

void Button::OnPointerUp(const PointerEventData& event) {
    (void)event;
    _pressed = false;
}

void Button::OnPointerClick(const PointerEventData& event) {
    (void)event;
    if (!Interactable || !IsActiveAndEnabled()) return;
    // A copy: listeners may add or remove listeners (or destroy this button) while they run.
    const std::vector<Entry> listeners = _listeners;
    // A listener removed during this loop still runs for this click; an added one waits for the
    // next.
    for (const Entry& entry : listeners) entry.Function();
}

} // namespace Engine
