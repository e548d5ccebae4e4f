/*
 * Builds the list of drawn graphics from the canvases on each call and walks it backwards to find
 * what a pointer hits. A press picks a target object and keeps it in a PressState; the release
 * that follows reads and clears that state, sends the up event and, if the pointer is still over
 * the target, the click. Real input arrives through a listener on the attached Input and uses
 * _press, while ClickByName runs the same two steps on a state of its own.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Screen.h"

namespace Engine {
namespace {

// Graphics of one canvas tree in draw order; disabled nested canvases hide their subtree.
void CollectGraphics(SceneObject& object, std::vector<Graphic*>& out) {
    if (!object.ActiveInHierarchy()) return;
    // CollectCanvases has already checked an enabled root, so in practice this cuts off nested
    // canvases, before their own graphics are added.
    for (const Canvas* canvas : object.GetComponents<Canvas>()) {
        if (!canvas->IsActiveAndEnabled()) return;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) out.push_back(graphic);
    }
    for (int i = 0; i < object.GetChildCount(); ++i) CollectGraphics(*object.GetChild(i), out);
}

// Searches depth first, an object before its children, so the first match in sibling order wins
// when a name is used twice. Unless inactive objects are wanted, an inactive one ends the search
// of its whole subtree.
SceneObject* FindInTree(SceneObject& object, std::string_view name, bool includeInactive) {
    if (!includeInactive && !object.ActiveInHierarchy()) return nullptr;
    if (object.GetName() == name) return &object;
    for (int i = 0; i < object.GetChildCount(); ++i) {
        if (SceneObject* found = FindInTree(*object.GetChild(i), name, includeInactive)) return found;
    }
    return nullptr;
}

bool CanTakeHits(const Graphic& graphic) {
    if (!graphic.RaycastTarget) return false;
    const Canvas* canvas = graphic.GetCanvas();
    if (!canvas || canvas->IsWorldSpace()) return false;
    // Only the canvas returned by GetCanvas is asked, so an enabled raycaster elsewhere in the
    // tree does not count.
    for (const GraphicRaycaster* raycaster : canvas->GetSceneObject().GetComponents<GraphicRaycaster>()) {
        if (raycaster->IsActiveAndEnabled()) return true;
    }
    return false;
}

// The first object from `start` upwards with an enabled handler of type H.
template <class H> SceneObject* FindHandlerObject(SceneObject* start) {
    for (SceneObject* object = start; object; object = object->GetParent()) {
        for (int i = 0; i < object->GetComponentCount(); ++i) {
            Component& component = object->GetComponentAt(i);
            // A disabled handler does not stop the climb; the search goes on to the parents. A
            // null start skips the loop, so callers can pass the result of a missed hit.
            if (component.IsActiveAndEnabled() && dynamic_cast<H*>(&component)) return object;
        }
    }
    return nullptr;
}

// Calls `call` on every enabled handler of type H on `object`. Handlers are listed first, so ones
// added meanwhile wait for the next event and ones disabled or destroyed meanwhile are skipped.
template <class H, class F> void SendToHandlers(SceneObject& object, F&& call) {
    std::vector<Ref<Component>> handlers;
    for (int i = 0; i < object.GetComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (component.IsActiveAndEnabled() && dynamic_cast<H*>(&component)) handlers.emplace_back(component);
    }
    CallbackScope scope(object);
    for (const Ref<Component>& handle : handlers) {
        Component* component = handle.Get();
        // The cast cannot give null here, because only components that passed it were listed.
        if (component && component->IsActiveAndEnabled()) call(*dynamic_cast<H*>(component));
    }
}

// ClickByName counts a hit on the widget itself as on target, so this has to hold for an object
// and itself as well as for its descendants.
bool IsWithin(const SceneObject& object, const SceneObject& ancestor) {
    return object.GetTransform().IsChildOf(ancestor.GetTransform());
}

} // namespace

const char* ToString(ClickResult result) {
    switch (result) {
    case ClickResult::Clicked:
        return "Clicked";
    case ClickResult::NotFound:
        return "NotFound";
    case ClickResult::NotOnScreen:
        return "NotOnScreen";
    case ClickResult::Blocked:
        return "Blocked";
    }
    return "?";
}

UiSystem::UiSystem(SceneManager& scenes) : _scenes(scenes) {}

UiSystem::~UiSystem() {
    // The listener captures `this`, so it has to be removed before the object goes away.
    Detach();
}

std::vector<Canvas*> UiSystem::CollectCanvases(bool includeInactive) const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : _scenes.FindObjectsOfType<Canvas>(includeInactive)) {
        if (!canvas->IsRootCanvas()) continue;
        if (!includeInactive && !canvas->IsActiveAndEnabled()) continue;
        roots.push_back(canvas);
    }
    // The sort must be stable to keep the found order among equals: A with order 1, B with 0 and C
    // with 1 come out as B, A, C.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
    return roots;
}

std::vector<Canvas*> UiSystem::GetCanvases() const {
    return CollectCanvases(false);
}

std::vector<Graphic*> UiSystem::GetDrawList() const {
    std::vector<Graphic*> list;
    for (Canvas* canvas : CollectCanvases(false)) CollectGraphics(canvas->GetSceneObject(), list);
    return list;
}

std::vector<Graphic*> UiSystem::RaycastAll(glm::vec2 pixel) const {
    std::vector<Graphic*> hits;
    const std::vector<Graphic*> list = GetDrawList();
    // The last drawn graphic is on top, so going backwards lists the topmost hit first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (CanTakeHits(**it) && (*it)->GetScreenRect().Contains(pixel)) hits.push_back(*it);
    }
    return hits;
}

// Uses the same test as RaycastAll but stops at the first hit; a change to one test belongs in the
// other too.
Graphic* UiSystem::Raycast(glm::vec2 pixel) const {
    const std::vector<Graphic*> list = GetDrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (CanTakeHits(**it) && (*it)->GetScreenRect().Contains(pixel)) return *it;
    }
    return nullptr;
}

void UiSystem::Press(glm::vec2 pixel, PressState& state) {
    if (state.Down) Release(pixel, state); // a press without a release: end the old one first
    Graphic* hit = Raycast(pixel);
    SceneObject* hitObject = hit ? &hit->GetSceneObject() : nullptr;
    const PointerEventData event{pixel, pixel};
    state = PressState{};
    // Set even when nothing was hit, so that the next press still ends this one first.
    state.Down = true;
    state.Position = pixel;
    if (SceneObject* target = FindHandlerObject<IPointerDownHandler>(hitObject)) {
        // Stored before the handlers run, so that a handler calling GetPressedObject during a real
        // press already sees this object.
        state.Target = target;
        SendToHandlers<IPointerDownHandler>(*target, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
    } else {
        // No event is sent yet; the object is only remembered for the release. This branch is
        // skipped when a down handler is found first, so a child with only a down handler keeps
        // the click from a parent that handles clicks.
        state.Target = FindHandlerObject<IPointerClickHandler>(hitObject);
    }
}

void UiSystem::Release(glm::vec2 pixel, PressState& state) {
    if (!state.Down) return;
    // Copied and cleared before any handler runs, so a handler that starts another press or
    // release finds an idle state and not this half-finished one.
    const PressState press = state;
    state = PressState{};
    SceneObject* pressed = press.Target.Get();
    // Covers a press that found no handler as well as a target that no longer exists.
    if (!pressed) return;
    // What is under the pointer is decided before any handler runs, as the press was.
    Graphic* hit = Raycast(pixel);
    SceneObject* clickTarget =
        FindHandlerObject<IPointerClickHandler>(hit ? &hit->GetSceneObject() : nullptr);
    const PointerEventData event{pixel, press.Position};
    SendToHandlers<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
    // Only the addresses are compared. An up handler may have destroyed the object, so the handle
    // is asked again before the click is sent.
    if (clickTarget != pressed) return;
    if (SceneObject* target = press.Target.Get()) {
        SendToHandlers<IPointerClickHandler>(*target,
                                             [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
    }
}

void UiSystem::PointerDown(glm::vec2 pixel) {
    Press(pixel, _press);
}

void UiSystem::PointerUp(glm::vec2 pixel) {
    Release(pixel, _press);
}

void UiSystem::Process(const Input& input) {
    // Working from the list of events, not from a held state, lets a tap that begins and ends
    // within one frame dispatch both halves.
    for (const InputEvent& event : input.GetFrameEvents()) {
        if (event.Type == InputEventType::PointerDown) PointerDown(event.Position);
        if (event.Type == InputEventType::PointerUp) PointerUp(event.Position);
    }
}

void UiSystem::AttachTo(Input& input) {
    // Only one listener id is kept, so the old listener must be removed before its id is
    // overwritten.
    Detach();
    _input = input.GetToken();
    _listenerId = input.AddListener([this](const Input& in) { Process(in); });
}

void UiSystem::Detach() {
    // The lock fails once the Input is gone, and then there is nothing to remove. Clearing the
    // token makes a second Detach harmless.
    if (auto input = _input.lock()) (*input)->RemoveListener(_listenerId);
    _input.reset();
    _listenerId = 0;
}

SceneObject* UiSystem::FindByName(std::string_view name, bool includeInactive) const {
    // The canvases come in draw order, so a name used on two of them is found on the lower one.
    for (Canvas* canvas : CollectCanvases(includeInactive)) {
        if (SceneObject* found = FindInTree(canvas->GetSceneObject(), name, includeInactive)) return found;
    }
    return nullptr;
}

ClickResult UiSystem::ClickByName(std::string_view name) {
    SceneObject* object = FindByName(name);
    if (!object) return ClickResult::NotFound;
    const RectLayout layout = ComputeRectLayout(*object);
    if (layout.WorldSpace) return ClickResult::NotOnScreen;
    const glm::vec2 centre = layout.GetScreenRect().Center();
    // The right and bottom edges are outside: on a 1080 x 1920 screen a centre at x = 1080 counts
    // as off screen, one at x = 1079 does not.
    const ScreenRect screen{{0.0f, 0.0f}, Screen::Size()};
    if (!screen.Contains(centre)) return ClickResult::NotOnScreen;

    // Decided before the tap is sent, because the handlers may move, hide or destroy the widget.
    const Graphic* top = Raycast(centre);
    const bool onTarget = top && IsWithin(top->GetSceneObject(), *object);
    PressState tap; // apart from the real pointer's press, which stays as it is
    Press(centre, tap);
    Release(centre, tap);
    return onTarget ? ClickResult::Clicked : ClickResult::Blocked;
}

// The returned handler captures `this`, so it must not be called after this UiSystem is destroyed.
ScriptPlayer::ClickHandler UiSystem::MakeScriptClickHandler() {
    return [this](const std::string& target) -> std::string {
        // ClickByName returns only a result code, so the graphic on top is looked up here first,
        // at the same centre, for the message.
        const Graphic* top = nullptr;
        if (SceneObject* object = FindByName(target)) {
            const RectLayout layout = ComputeRectLayout(*object);
            if (!layout.WorldSpace) top = Raycast(layout.GetScreenRect().Center());
        }
        switch (ClickByName(target)) {
        case ClickResult::Clicked:
            // An empty string means the widget was clicked; other text is the reason it was not.
            return "";
        case ClickResult::NotFound:
            return "no active UI element has that name";
        case ClickResult::NotOnScreen:
            return "the element is not on the screen (world-space canvas or centre off screen)";
        case ClickResult::Blocked:
            return top ? "\"" + top->GetSceneObject().GetName() + "\" covers its centre and took the tap"
                       : "nothing at its centre takes the pointer (no hit target, or its canvas has no "
                         "enabled "
                         "raycaster)";
        }
        return "?";
    };
}

} // namespace Engine
