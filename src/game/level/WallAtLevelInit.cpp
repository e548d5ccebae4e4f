/*
 * Prepares the walls and barrels of every level entity first and builds the navigation surfaces in
 * a second pass, because a surface has to be built from the final layout.
 */
#include "game/level/WallAtLevelInit.h"

#include "data/progress/PlayerDataSerializer.h"
#include "game/level/BarrelTemplate.h"

namespace Modules::RP {

void WallAtLevelInit::Run(Ecs::Systems&) {
    if (_spawned.Count() == 0) return;
    // Wall levels count from 1 and the variants from 0: level 2 shows index 1.
    const int shown = _upgrades->WallLevel - 1;
    for (int entity : _levels) {
        const auto& level = _levels.Get<Level::Components::Level>(entity);
        for (std::size_t i = 0; i < level.Walls.size(); ++i)
            if (Level::Wall* wall = level.Walls[i].Get())
                wall->GetSceneObject().SetActive(static_cast<int>(i) == shown);
        // With 3 variants and wall level 4, shown is 3: all the walls are hidden and no barrel is
        // placed, but the surface is still rebuilt below.
        if (shown < 0 || shown >= static_cast<int>(level.Walls.size())) continue;
        if (const Level::Wall* wall = level.Walls[static_cast<std::size_t>(shown)].Get()) {
            const int owned = Data::PlayerDataSerializer::GetBarrelsBought();
            // Each pass places one barrel; the first failure ends the loop, even if more are
            // owned.
            for (int placed = 0; placed < owned; ++placed)
                if (!InteractionObject::PlaceBarrel(wall->GetBarrels(), *_world)) break;
        }
    }
    for (int entity : _levels)
        if (Engine::NavMeshSurface* surface = _levels.Get<Level::Components::Level>(entity).Surface.Get())
            surface->BuildNavMesh();
}

} // namespace Modules::RP
