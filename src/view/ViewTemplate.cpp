/*
 * Turns a template reference into a spawned instance by instantiating it and handing the entity to
 * the ViewElement on the copy's root. Each failure returns before Spawn, so the entity is then
 * left unbound.
 */
#include "view/ViewTemplate.h"

#include "platform/content/Instantiate.h"
#include "platform/content/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "view/ViewElement.h"

namespace Modules::ViewHub {

Engine::SceneObject* ViewTemplate::Allocate(int entity, Ecs::World& world) {
    const Engine::ObjectTemplate* source = _source.Get();
    if (!source) {
        Engine::Log::Error("ViewTemplate::Allocate: the template reference is empty; nothing was spawned");
        return nullptr;
    }
    // A root without a parent is placed in world space by its authored local placement.
    const Engine::TemplateNode& root = source->GetTree().Nodes.front();
    Engine::SceneObject* copy = Engine::Instantiate(_source, root.Position, root.Rotation, nullptr);
    if (!copy) return nullptr; // Instantiate logged why
    auto* element = copy->GetComponent<ViewElement>();
    if (!element) {
        Engine::Log::Error("ViewTemplate::Allocate: template '" + _source.GetAddress() +
                           "' has no ViewElement on its root; the copy was destroyed");
        // Without this the unbound copy would stay in the scene with no SceneView owning it.
        Engine::Destroy(*copy);
        return nullptr;
    }
    // Spawn removes the element, not its object, so `copy` can still be returned.
    element->Spawn(entity, world);
    return copy;
}

} // namespace Modules::ViewHub
