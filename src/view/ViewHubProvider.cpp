/*
 * Supplies an empty system group for the given world; the two shared groups stay untouched.
 */
#include "view/ViewHubProvider.h"

#include "view/AssetName.h"

namespace Modules::ViewHub {

std::unique_ptr<Ecs::Systems> ViewHubProvider::GetSystems(Ecs::World& world, Ecs::Systems&, Ecs::Systems&) {
    return std::make_unique<Ecs::Systems>(world, AssetName(*this));
}

} // namespace Modules::ViewHub
