#pragma once
// The entity template of a barrel place on a wall: spawning it (when a barrel is placed there at level
// start or bought) makes the barrel entity, with the kill box switched off until the barrel rolls, and
// marks it as an interactive item of the level.
#include "platform/anim/ParticleSystem.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Ref.h"
#include "view/ViewElement.h"

namespace Modules::RP::InteractionObject {

class BarrelTemplate : public ViewHub::ViewElement {
public:
    Engine::Ref<Engine::NavMeshObstacle> _obstacle; // keeps enemies off the standing barrel
    Engine::Ref<Engine::Transform> _fallPoint;      // at the foot of the wall, where it lands
    Engine::Ref<Engine::Collider> _killBox;         // kills the enemies it touches while rolling
    Engine::Ref<Engine::SceneObject> _visual;       // the model, spun while rolling
    Engine::Ref<Engine::ParticleSystem> _fallDown;  // played on landing
    Engine::Ref<Engine::ParticleSystem> _roll;      // played while rolling
    Engine::Ref<Engine::SceneObject> _progressBar;  // the activation bar

protected:
    // Base spawn, kill box off, then Barrel, ActiveItemTag and LevelEntityTag.
    void OnSpawn(int entity, Ecs::World& world) override;
};

// Activates the first inactive place of `places` that holds a barrel template and spawns the barrel
// into a new entity of `world`; false when every place is taken (or none holds a template).
bool PlaceBarrel(const std::vector<Engine::Ref<Engine::SceneObject>>& places, Ecs::World& world);

} // namespace Modules::RP::InteractionObject
