/*
 * Copies wallet amounts into the labels in frames that carry a signal, and detaches the wallets
 * from the world when the group ends.
 */
#include "currency/WalletUISystem.h"

#include <string>

#include "platform/services/Log.h"

namespace Modules::Currency {

void WalletUISystem::Run(Ecs::Systems&) {
    // Signals are counted, not read: three changes in a frame still cost one pass, which rewrites
    // the labels of unchanged wallets too.
    if (_changed.Count() == 0 && _updates.Count() == 0) return;
    for (int entity : _views) {
        WalletUI* label = _views.Get<WalletUIView>(entity).View.Get();
        if (!label) continue; // its screen object is gone
        if (!_facade->Has(label->Wallet)) {
            // Without this flag a wrongly set label would log again at every refresh.
            if (!_reportedMissingWallet)
                Engine::Log::Error("WalletUI on '" + label->GetSceneObject().GetName() + "' shows wallet " +
                                   std::to_string(static_cast<int>(label->Wallet)) + ", but there are only " +
                                   std::to_string(_facade->Wallets().size()) +
                                   " wallets; such labels are left unchanged");
            _reportedMissingWallet = true;
            continue;
        }
        if (Engine::Text* text = label->Text.Get()) text->Content = std::to_string(_facade->Get(label->Wallet).Amount());
    }
}

void WalletUISystem::Destroy(Ecs::Systems&) {
    if (!_facade) return;
    for (const Wallet& wallet : _facade->Wallets()) {
        // If another world has been bound since, that binding must survive. BindWorld treats all
        // wallets alike, so one match is enough.
        if (wallet.GetWorld() == _world) {
            _facade->BindWorld(nullptr);
            return;
        }
    }
}

} // namespace Modules::Currency
