#pragma once
// Pays the money bonus: the player's wallet grows by AddMoneyBonus in a frame with an
// AddMoneySignal, once however many signals arrive.
#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/upgrades/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade {

class AddMoneyProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_signals)(_wallets)(_config); }
    // Adds the bonus coins in one wallet write.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::FilterInject<Ecs::Inc<Components::AddMoneySignal>> _signals;
    Ecs::Shared<Currency::WalletsFacade> _wallets;
    Ecs::Shared<Data::GameConfig> _config;
};

} // namespace Modules::RP::PlayerUpgrade
