/*
 * Creates the wallets object with the configured count, raised to a minimum when it is too low,
 * and binds it as a shared object.
 */
#include "currency/CurrencyInstaller.h"

#include <memory>
#include <string>

#include "core/container/IContainer.h"
#include "currency/WalletsFacade.h"
#include "platform/services/Log.h"

namespace Modules::Currency::Installers {

void CurrencyInstaller::Install(Modules::Root::ContainerComponentModel::IContainer& container) {
    // An enumerator value of n gives a minimum of n + 1, enough for indices 0 to n.
    constexpr int minimum = static_cast<int>(WalletType::OfflineEarnings) + 1;
    int count = _totalWallets;
    if (count < minimum) {
        Engine::Log::Error("CurrencyInstaller on '" + GetSceneObject().GetName() + "': _totalWallets is " +
                           std::to_string(count) + ", but the game needs at least " +
                           std::to_string(minimum) + " wallets; using " + std::to_string(minimum));
        count = minimum;
    }
    container.Bind<WalletsFacade>(std::make_shared<WalletsFacade>(count));
}

} // namespace Modules::Currency::Installers
