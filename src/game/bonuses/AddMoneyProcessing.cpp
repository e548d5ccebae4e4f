/*
 * Computes the new total with AddAmounts and stores it with SetAmount; in frames without a signal
 * the wallet is not even looked up.
 */
#include "game/bonuses/AddMoneyProcessing.h"

namespace Modules::RP::PlayerUpgrade {

void AddMoneyProcessing::Run(Ecs::Systems&) {
    if (_signals.Count() == 0) return;
    Currency::Wallet& wallet = _wallets->Player();
    wallet.SetAmount(Currency::AddAmounts(wallet.Amount(), _config->AddMoneyBonus));
}

} // namespace Modules::RP::PlayerUpgrade
