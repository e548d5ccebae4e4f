#pragma once
// What a scene component implements to hear the pointer through the UI (see UiSystem for who gets
// which event). A handler is called only while its component is enabled and its object active.
#include <glm/vec2.hpp>

namespace Engine {

struct PointerEventData {
    glm::vec2 Position{0.0f};      // where the pointer is now, in screen pixels (y down)
    glm::vec2 PressPosition{0.0f}; // where it went down
};

class IPointerDownHandler {
public:
    // The pointer went down on this object's widget (or a child without its own handler).
    virtual void OnPointerDown(const PointerEventData& event) = 0;

protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
public:
    // The pointer that went down on this object was released, wherever it is now.
    virtual void OnPointerUp(const PointerEventData& event) = 0;

protected:
    ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
public:
    // The pointer went down and came up over this object.
    virtual void OnPointerClick(const PointerEventData& event) = 0;

protected:
    ~IPointerClickHandler() = default;
};

} // namespace Engine
