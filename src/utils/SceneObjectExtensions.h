#pragma once
// Helpers on scene objects: finding a component on an object or its ancestors (how colliders find
// the EntityRef of their entity) and stepping an object towards a point.
// Limitations: the ancestor search ignores activation and enabled flags; a component only marked for
// destruction is still found (it goes at the end of the frame).
#include <glm/glm.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Modules::Utils {

// The first T on `object` itself, else on its ancestors nearest first. A missing object (nullptr)
// or no match sets `component` to nullptr and returns false.
template <class T> bool TryGetComponentInParent(const Engine::SceneObject* object, T*& component) {
    for (const Engine::SceneObject* current = object; current; current = current->GetParent()) {
        if (current->TryGetComponent(component)) return true;
    }
    component = nullptr;
    return false;
}

// The same for a handle; a destroyed or null handle finds nothing.
template <class T> bool TryGetComponentInParent(const Engine::ObjectHandle& object, T*& component) {
    return TryGetComponentInParent(static_cast<const Engine::SceneObject*>(object.Get()), component);
}

// Moves `toMove` (world position) towards `target` by at most `speed`, never past it. With
// `rotateTowardTarget`, a step of length 1 or more also turns the object to look along the step
// (world up); shorter steps leave the rotation alone.
void MoveTowards(Engine::SceneObject& toMove, glm::vec3 target, float speed, bool rotateTowardTarget);

} // namespace Modules::Utils
