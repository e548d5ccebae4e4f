#pragma once
// Systems provider of the view-binding module (a configuration asset). The module has no systems of its
// own; its provider only contributes an empty group named after the asset, so the frame schedule lists
// every module the same way.
#include <memory>

#include "core/ecs/ISystemsProvider.h"
#include "platform/content/Asset.h"

namespace Modules::ViewHub {

class ViewHubProvider : public Engine::Asset, public Modules::Root::ECS::ISystemsProvider {
public:
    // A new, empty group named after the asset; registers nothing.
    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                             Ecs::Systems& mainSystems) override;
};

} // namespace Modules::ViewHub
