#include "game/level/WallAtLevelInit.h"

namespace Modules::RP {

void WallAtLevelInit::Run(Ecs::Systems&) {
    if (_spawned.Count() == 0) return;
    const int shown = _upgrades->WallLevel - 1;
    for (int entity : _levels) {
        const auto& level = _levels.Get<Level::Components::Level>(entity);
        for (std::size_t i = 0; i < level.Walls.size(); ++i)
            if (Level::Wall* wall = level.Walls[i].Get())
                wall->GetSceneObject().SetActive(static_cast<int>(i) == shown);
    }
    for (int entity : _levels)
        if (Engine::NavMeshSurface* surface = _levels.Get<Level::Components::Level>(entity).Surface.Get())
            surface->BuildNavMesh();
}

} // namespace Modules::RP
