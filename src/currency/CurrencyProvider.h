#pragma once
// Systems provider of the currency module (a configuration asset): the "currency" group with
// WalletUISystem. It shares the one WalletsFacade with every group of the frame: the application
// container's facade, now bound to the world, or, when the game scene runs without the application
// container, a facade of three wallets of its own. CurrencyChangedSignal is removed at the end of the
// frame, so the group must run after the groups that change coins or show screens for labels to follow
// in the same frame.
#include <memory>

#include "core/ecs/ISystemsProvider.h"
#include "platform/content/Asset.h"

namespace Modules::Currency {

class CurrencyProvider : public Engine::Asset, public Modules::Root::ECS::ISystemsProvider {
public:
    // Builds the "currency" group, injects the facade into `mainSystems` and registers the signal's removal.
    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                             Ecs::Systems& mainSystems) override;
};

} // namespace Modules::Currency
