#pragma once
// Components of the currency module: the change signal and the registration of a wallet label.
#include "currency/WalletUI.h"
#include "platform/scene/Ref.h"

namespace Modules::Currency {

// Signal on an entity of its own: some wallet's amount changed this frame.
struct CurrencyChangedSignal {};

// One entity per wallet label, so the refresh system can reach every label.
struct WalletUIView {
    Engine::Ref<WalletUI> View;
};

} // namespace Modules::Currency
