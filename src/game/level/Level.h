#pragma once
// The level entity's record: its wall variants (index 0 = wall level 1) and its navigation surface.
#include <vector>

#include "game/level/Wall.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/Ref.h"

namespace Modules::RP::Level::Components {

// On the level entity, from the level's spawn to its removal.
struct Level {
    std::vector<Engine::Ref<Wall>> Walls;
    Engine::Ref<Engine::NavMeshSurface> Surface;
};

} // namespace Modules::RP::Level::Components
