#pragma once
// The UI's frame-level services over every canvas of the loaded scenes: draw order, pointer hits,
// pointer dispatch and lookups by object name.
// Draw order: root canvases by SortOrder (equal orders keep scene order: scenes in load order,
// objects depth first), each tree parent before children, children in sibling order, graphics of one
// object in component order. The last drawn is on top.
// Hits: the topmost graphic whose screen rect holds the pixel, among graphics that are drawn,
// RaycastTarget, on a screen-space canvas, whose nearest canvas carries an enabled GraphicRaycaster.
// Dispatch (per pointer press): on press, the first object from the hit graphic's object upwards
// with an enabled IPointerDownHandler gets OnPointerDown (every such handler on that object, in
// component order) and becomes the pressed object; without one, the first with an
// IPointerClickHandler does. On release, the pressed object's IPointerUpHandlers get OnPointerUp
// (wherever the pointer is), then, if the first click-handling object above the graphic now under the
// pointer is the pressed object, its IPointerClickHandlers get OnPointerClick. Moving off before the
// release therefore cancels the click (moving back on restores it).
// Scripts and tests: ClickByName presses and releases at the centre of a named widget through the
// same dispatch, so whatever covers the widget gets the tap, as it would for a finger.
// Limitations: one pointer; rects are recomputed for every hit test (fine for screens of a few
// hundred widgets).
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/scene/Ref.h"

namespace Engine {

class Canvas;
class Graphic;
class SceneManager;
class SceneObject;

enum class ClickResult {
    Clicked,     // pressed and released at the centre, and the widget (or a child) was hit
    NotFound,    // no active widget of that name on any canvas
    NotOnScreen, // on a world-space canvas, or its centre is off the screen; nothing was dispatched
    Blocked,     // dispatched, but something else was on top at the centre (or it is no hit target)
};

// The result's name, for messages.
const char* ToString(ClickResult result);

class UiSystem {
public:
    explicit UiSystem(SceneManager& scenes);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Shown root canvases in draw order.
    std::vector<Canvas*> GetCanvases() const;
    // Drawn graphics in draw order (the renderer's list).
    std::vector<Graphic*> GetDrawList() const;
    // The topmost hit target at a screen pixel, or nullptr.
    Graphic* Raycast(glm::vec2 pixel) const;
    // Every hit target at a screen pixel, topmost first.
    std::vector<Graphic*> RaycastAll(glm::vec2 pixel) const;

    // Dispatches a pointer press or release at a screen pixel (what Process does for real input).
    void PointerDown(glm::vec2 pixel);
    void PointerUp(glm::vec2 pixel);
    // Replays this frame's pointer presses and releases of `input`, in order.
    void Process(const Input& input);
    // Processes `input` every frame, right after it updates.
    void AttachTo(Input& input);
    // Stops processing the attached input.
    void Detach();
    // The object that took the current press, or nullptr.
    SceneObject* GetPressedObject() const { return _press.Target.Get(); }

    // The first object named `name` on any canvas (draw order); inactive ones only when asked.
    SceneObject* FindByName(std::string_view name, bool includeInactive = false) const;
    // Presses and releases the pointer at the centre of the named active widget (see above).
    ClickResult ClickByName(std::string_view name);
    // A click handler for ScriptPlayer: ClickByName, with the reason when the widget was not clicked.
    ScriptPlayer::ClickHandler MakeScriptClickHandler();

private:
    struct PressState {
        ObjectHandle Target;
        glm::vec2 Position{0.0f};
        bool Down = false;
    };

    std::vector<Canvas*> CollectCanvases(bool includeInactive) const;
    void Press(glm::vec2 pixel, PressState& state);
    void Release(glm::vec2 pixel, PressState& state);

    SceneManager& _scenes;
    PressState _press;
    Input::Token _input;
    int _listenerId = 0;
};

} // namespace Engine
