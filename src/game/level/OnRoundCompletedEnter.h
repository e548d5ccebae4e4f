#pragma once
// Closes a won level: shows the level-completed screen, pays the collected round reward and the
// level reward into the player's wallet, advances and saves the level, and saves the archer's health.
// Limitations: the archer's victory animation is left to the archer feature (not played here).
#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/player/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP::EventHandlers {

class OnRoundCompletedEnter final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_wallets)(_config)(_upgrades)(_entered)(_players); }
    // On entry of RoundCompletedState (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Currency::WalletsFacade> _wallets;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<EventGroup::RoundCompletedState, EventGroup::StateEnter>> _entered;
    Ecs::FilterInject<Ecs::Inc<Player::Components::Player>> _players;
};

} // namespace Modules::RP::EventHandlers
