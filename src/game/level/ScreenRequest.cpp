/*
 * Puts each request on a new entity, so several requests in one frame do not overwrite each other.
 */
#include "game/level/ScreenRequest.h"

#include "ui/Components.h"

namespace Modules::RP::EventHandlers {

void RequestScreen(Ecs::World& world, int id) {
    auto& tag = world.Add<UICoreECS::ShowScreenTag>(world.NewEntity());
    tag.Layer = static_cast<int>(UI::Layers::MainLayer);
    tag.ID = id;
}

} // namespace Modules::RP::EventHandlers
