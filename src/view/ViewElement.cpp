/*
 * Carries out the one-time binding of an entity to a scene instance. Spawn guards and orders the
 * steps, OnSpawn writes the links in both directions, and FindUnspawnedViewElements reads the same
 * flag to pick out the elements still waiting.
 */
#include "view/ViewElement.h"

#include "platform/scene/SceneManager.h"
#include "platform/services/Assert.h"
#include "platform/services/Log.h"
#include "view/EntityRef.h"
#include "view/SceneView.h"

namespace Modules::ViewHub {

void ViewElement::Spawn(int entity, Ecs::World& world) {
    RAMPART_ASSERT(world.IsAlive(entity), "ViewElement::Spawn: the entity is not alive");
    if (_spawned) {
        Engine::Log::Error("ViewElement on '" + GetSceneObject().GetName() +
                           "' was already spawned; the second Spawn is ignored");
        return;
    }
    // Set before any hook runs, so a Spawn on this element from inside OnSpawn or EntityInit is
    // refused instead of binding twice.
    _spawned = true;
    // Comes before the loop so that view components find the entity's SceneView already filled.
    OnSpawn(entity, world);
    for (std::size_t i = 0; i < _components.size(); ++i) {
        ViewComponent* component = _components[i].Get();
        if (!component) {
            // Content checks every reference when the template loads, so only a component destroyed
            // since then can be missing here.
            Engine::Log::Error("ViewElement on '" + GetSceneObject().GetName() + "': _components[" +
                               std::to_string(i) + "] no longer exists; skipped");
            continue;
        }
        component->EntityInit(entity, world, true);
    }
    // Destroys the component alone; the scene object stays as the entity's view.
    Engine::Destroy(*this);
}

void ViewElement::OnSpawn(int entity, Ecs::World& world) {
    Engine::SceneObject& object = GetSceneObject();
    object.AddComponent<EntityRef>().Entity = world.PackEntity(entity);
    SceneView& view = world.Get<SceneView>(entity);
    view.SceneObject = object;
    view.Transform = object.GetTransform();
}

std::vector<ViewElement*> FindUnspawnedViewElements(const Engine::SceneObject& root) {
    std::vector<ViewElement*> found = root.GetComponentsInChildren<ViewElement>(true);
    std::erase_if(found, [](const ViewElement* element) { return element->IsSpawned(); });
    return found;
}

} // namespace Modules::ViewHub
