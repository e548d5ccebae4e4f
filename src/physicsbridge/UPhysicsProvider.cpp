/*
 * Adds no systems of its own, only the removal of both contact signals on the shared end-of-frame
 * group, which leaves them readable for the frame's other groups.
 */
#include "physicsbridge/UPhysicsProvider.h"

#include "physicsbridge/Components.h"
#include "view/AssetName.h"

namespace Modules::UPhysics {

std::unique_ptr<Ecs::Systems> UPhysicsProvider::GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                                           Ecs::Systems&) {
    endFrame.DelHere<Collidied>().DelHere<Triggered>();
    return std::make_unique<Ecs::Systems>(world, Modules::ViewHub::AssetName(*this));
}

} // namespace Modules::UPhysics
