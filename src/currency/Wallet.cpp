#include "currency/Wallet.h"

#include "currency/Components.h"
#include "platform/ecs/World.h"
#include "platform/store/GlobalStore.h"

namespace Modules::Currency {

std::string Wallet::SaveKey() const {
    return std::string(WALLET_SAVE_KEY) + std::to_string(_id);
}

void Wallet::SetAmount(int32_t amount) {
    _amount = amount;
    if (_world && !_world->IsDestroyed()) _world->Get<CurrencyChangedSignal>(_world->NewEntity());
    Save();
}

void Wallet::Save() const {
    Engine::KeyValueStore& store = Engine::Prefs();
    store.SetInt(SaveKey(), _amount);
    store.Save();
}

void Wallet::Load() {
    // A balance is never negative; a stored value of another kind or a negative one is reported
    // and read as 0, and stays stored until the wallet's next change is saved.
    _amount = Engine::ReadCheckedInt(SaveKey(), 0, 0);
}

void Wallet::TransitAll(Wallet& target) {
    target.SetAmount(AddAmounts(target.Amount(), Amount()));
    SetAmount(0);
}

} // namespace Modules::Currency
