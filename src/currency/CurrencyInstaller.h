#pragma once
// Installer of the application container: builds the one WalletsFacade when the application starts
// (so the player's coins are read from storage once, before any world exists) and binds it as the
// WalletsFacade service. The currency provider later binds it to the game's world.
// Limitations: fewer than three wallets would break the game, which relies on wallets 0 to 2; such a
// setting is logged as an error and three wallets are made instead.
#include "core/container/Installers.h"

namespace Modules::Currency::Installers {

class CurrencyInstaller : public Modules::Root::ContainerComponentModel::AMonoInstaller {
public:
    // Number of wallets the facade holds.
    int _totalWallets = 3;

    // Creates the facade without a world and binds it under WalletsFacade.
    void Install(Modules::Root::ContainerComponentModel::IContainer& container) override;
};

} // namespace Modules::Currency::Installers
