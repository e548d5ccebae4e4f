#pragma once
// The entity template: a scene component on the root of an object template. Spawning binds one entity
// to the instance: the object gets an EntityRef (the entity), the entity a SceneView (the object), and
// every view component listed in `_components` initialises itself from the entity. The element then
// destroys itself, so an instance is spawned once.
// Game templates derive from it and override OnSpawn, calling the base first, to add their own
// components to the entity.
// Limitations: the element is removed at the end of the frame (like every Destroy); until then it is
// still found by component searches, but IsSpawned tells and a second Spawn is refused (logged).
#include <vector>

#include "platform/ecs/World.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "view/ViewComponent.h"

namespace Modules::ViewHub {

class ViewElement : public Engine::Component {
public:
    // The template's view components, anywhere in its hierarchy, in initialisation order (authored).
    std::vector<Engine::Ref<ViewComponent>> _components;

    // Binds this live instance to `entity` (created by the caller; it must be alive): OnSpawn, then
    // every view component's EntityInit in list order, then the element destroys itself.
    void Spawn(int entity, Ecs::World& world);
    // True once Spawn ran on this element.
    bool IsSpawned() const { return _spawned; }

protected:
    // The template's own set-up. The base puts an EntityRef on this object and points the entity's
    // SceneView at it; overrides call it first.
    virtual void OnSpawn(int entity, Ecs::World& world);

private:
    bool _spawned = false;
};

// The elements under `root` (itself included, inactive objects too) that have not been spawned yet, in
// hierarchy order; level spawners turn each into an entity.
std::vector<ViewElement*> FindUnspawnedViewElements(const Engine::SceneObject& root);

} // namespace Modules::ViewHub
