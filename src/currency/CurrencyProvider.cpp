/*
 * Picks the facade first and then injects it into the shared systems, so whoever asks for a
 * WalletsFacade in this world works on the same wallets.
 */
#include "currency/CurrencyProvider.h"

#include "core/container/MonoContainer.h"
#include "currency/Components.h"
#include "currency/WalletUISystem.h"
#include "currency/WalletsFacade.h"

namespace Modules::Currency {

namespace {
constexpr int FallbackWalletCount = 3;
} // namespace

std::unique_ptr<Ecs::Systems> CurrencyProvider::GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                                           Ecs::Systems& mainSystems) {
    auto group = std::make_unique<Ecs::Systems>(world, "currency");
    group->Add<WalletUISystem>();

    std::shared_ptr<WalletsFacade> facade;
    auto* app = Modules::Root::ContainerComponentModel::AppContainer::Instance();
    if (app && app->SafeGetComponent(facade) && facade) {
        // The amounts stay as they are; only the world the wallets announce to is replaced.
        facade->BindWorld(&world);
    } else {
        // The constructor reads wallet 0 from storage, so this path also starts with the saved
        // coins.
        facade = std::make_shared<WalletsFacade>(FallbackWalletCount, &world);
    }
    mainSystems.Inject<WalletsFacade>(facade);

    endFrame.DelHere<CurrencyChangedSignal>();
    return group;
}

} // namespace Modules::Currency
