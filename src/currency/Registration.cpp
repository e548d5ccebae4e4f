/*
 * Tells the content registry which fields of the currency types can be authored, with their
 * defaults and limits.
 */
#include "currency/Registration.h"

#include <limits>

#include "currency/CurrencyInstaller.h"
#include "currency/CurrencyProvider.h"
#include "currency/WalletUI.h"

namespace Modules::Currency {

void RegisterCurrencyTypes(Engine::ComponentRegistry& registry) {
    using Installers::CurrencyInstaller;
    // The game relies on the wallets 0 to 2.
    registry.Component<CurrencyInstaller>("CurrencyInstaller")
        .Int("_totalWallets", &CurrencyInstaller::_totalWallets, 3, 3, std::numeric_limits<int>::max());
    // Has no authored fields, so a name is all it needs.
    registry.Asset<CurrencyProvider>("CurrencyProvider");
    // Leaving out Wallet means Player; Text has no default to fall back on and is marked required.
    registry.Component<WalletUI>("WalletUI")
        .Enum("Wallet", &WalletUI::Wallet,
              {{"Player", WalletType::Player},
               {"RoundReward", WalletType::RoundReward},
               {"OfflineEarnings", WalletType::OfflineEarnings}},
              WalletType::Player)
        .ComponentRef("Text", &WalletUI::Text)
        .Required();
}

} // namespace Modules::Currency
