/*
 * Fills a Ladder record from the template's references on spawn and marks the entity as an
 * interactive level item.
 */
#include "game/level/LadderTemplate.h"

#include "game/level/InteractionComponents.h"
#include "levelspawner/Components.h"

namespace Modules::RP::InteractionObject {

void LadderTemplate::OnSpawn(int entity, Ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    auto& ladder = world.Add<Components::Ladder>(entity);
    ladder.Begin = _begin;
    ladder.End = _end;
    ladder.OnLand = _land;
    ladder.ProgressBar = _progressBar;
    ladder.BarYOnWallLevel = _yOnWallLevel;
    world.Get<LevelSpawner::LevelEntityTag>(entity); // a ladder placed by a tutorial already has it
    world.Add<Components::ActiveItemTag>(entity);
    // ShowLadderDangerUIProcessing picks new ladders by this signal together with Ladder,
    // SceneView and RendererRef.
    world.Add<Components::LadderSpawnedSignal>(entity);
}

} // namespace Modules::RP::InteractionObject
