/*
 * Turns a barrel place in the scene into an entity. PlaceBarrel picks the place, activates it and
 * calls Spawn with a new entity; OnSpawn then copies the template's references into the Barrel
 * record.
 */
#include "game/level/BarrelTemplate.h"

#include "game/level/InteractionComponents.h"
#include "levelspawner/Components.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Modules::RP::InteractionObject {

void BarrelTemplate::OnSpawn(int entity, Ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    if (Engine::Collider* killBox = _killBox.Get()) killBox->enabled = false;
    auto& barrel = world.Add<Components::Barrel>(entity);
    barrel.Obstacle = _obstacle;
    // The landing point is stored as a position, so moving the transform later has no effect on
    // it; without a transform it stays at the origin.
    if (const Engine::Transform* fallPoint = _fallPoint.Get()) barrel.FallPoint = fallPoint->GetPosition();
    barrel.KillBox = _killBox;
    barrel.Visual = _visual;
    barrel.FallDown = _fallDown;
    barrel.Roll = _roll;
    barrel.ProgressBar = _progressBar;
    world.Add<Components::ActiveItemTag>(entity);
    world.Add<LevelSpawner::LevelEntityTag>(entity);
}

bool PlaceBarrel(const std::vector<Engine::Ref<Engine::SceneObject>>& places, Ecs::World& world) {
    for (const Engine::Ref<Engine::SceneObject>& place : places) {
        Engine::SceneObject* object = place.Get();
        // An active object counts as taken, so a place must start inactive to be usable.
        if (!object || object->ActiveSelf()) continue;
        auto* element = object->GetComponent<BarrelTemplate>();
        if (!element || element->IsSpawned()) continue;
        object->SetActive(true);
        element->Spawn(world.NewEntity(), world);
        return true;
    }
    return false;
}

} // namespace Modules::RP::InteractionObject
