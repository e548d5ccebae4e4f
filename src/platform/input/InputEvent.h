#pragma once
// One raw input event as a backend (SDL, a script) reports it. Events are queued on Engine::Input
// and applied, in order, at the start of the next frame.
// Pointer positions are window pixels, x to the right and y down from the top-left corner; touch and
// the left mouse button are the same single pointer.
// Limitations: one pointer only (no multi-touch); no wheel, no text.
#include <glm/vec2.hpp>

#include "platform/input/Key.h"

namespace Engine {

enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

struct InputEvent {
    InputEventType Type = InputEventType::PointerMove;
    glm::vec2 Position{0.0f}; // pointer events: where, in pixels
    Key KeyCode = Key::A;     // key events: which key

    // Shorthands for the five kinds.
    static InputEvent PointerDown(glm::vec2 position) { return {InputEventType::PointerDown, position}; }
    static InputEvent PointerMove(glm::vec2 position) { return {InputEventType::PointerMove, position}; }
    static InputEvent PointerUp(glm::vec2 position) { return {InputEventType::PointerUp, position}; }
    static InputEvent KeyDown(Key key) { return {InputEventType::KeyDown, glm::vec2(0.0f), key}; }
    static InputEvent KeyUp(Key key) { return {InputEventType::KeyUp, glm::vec2(0.0f), key}; }
};

} // namespace Engine
