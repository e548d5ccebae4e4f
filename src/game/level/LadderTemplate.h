#pragma once
// The entity template of the ladder every ladder carrier holds: spawning it makes the ladder entity
// (climbing line, landing effect, knock-down bar) and marks it as part of the level, as an
// interactive item and as spawned this frame.
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/scene/Ref.h"
#include "view/ViewElement.h"

namespace Modules::RP::InteractionObject {

class LadderTemplate : public ViewHub::ViewElement {
public:
    Engine::Ref<Engine::Transform> _begin;         // foot of the climbing line
    Engine::Ref<Engine::Transform> _end;           // top of the climbing line
    Engine::Ref<Engine::ParticleSystem> _land;     // played where the fallen ladder lands
    Engine::Ref<Engine::SceneObject> _progressBar; // the knock-down bar
    std::vector<float> _yOnWallLevel;              // the bar's world height per wall level

protected:
    // Base spawn, then Ladder, LevelEntityTag, ActiveItemTag and LadderSpawnedSignal.
    void OnSpawn(int entity, Ecs::World& world) override;
};

} // namespace Modules::RP::InteractionObject
