#pragma once
// A UI button: runs its click listeners when clicked (pointer down and up over it) while it is
// interactable and enabled. The pressed look comes from IsPressed; the button draws nothing itself
// (pair it with an Image on the same object or a child).
// Limitations: no hover or keyboard focus; listeners run in the order added; a listener added or
// removed during a click takes effect from the next click.
#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    using Listener = std::function<void()>;

    // False: clicks are ignored (the button still takes the pointer, so nothing below gets it).
    bool Interactable = true;

    // Adds a click listener; returns an id for RemoveListener.
    int AddListener(Listener listener);
    // Removes one listener (unknown ids are ignored).
    void RemoveListener(int id);
    void RemoveAllListeners() { _listeners.clear(); }
    int GetListenerCount() const { return static_cast<int>(_listeners.size()); }
    // True between a pointer press on the button and its release.
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    // Runs the listeners when the button is interactable.
    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnDisable() override { _pressed = false; }

private:
    struct Entry {
        int Id;
        Listener Function;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
    bool _pressed = false;
};

} // namespace Engine
