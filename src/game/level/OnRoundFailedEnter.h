#pragma once
// Closes a lost level: shows the level-failed screen, pays the consolation reward (the collected
// round reward is not paid), hides the ladders' knock-down bars, rewinds the saved level to the first
// level of the world from world 2 on, and plays the fail sound.
// Limitations: the enemies' victory animations are left to the enemy feature (not played here).
#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP::EventHandlers {

class OnRoundFailedEnter final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_wallets)(_config)(_upgrades)(_entered)(_enemies)(_ladders); }
    // On entry of RoundFailedState (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Currency::WalletsFacade> _wallets;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<EventGroup::RoundFailedState, EventGroup::StateEnter>> _entered;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::Enemy>> _enemies;
    Ecs::FilterInject<Ecs::Inc<InteractionObject::Components::Ladder>> _ladders;
};

} // namespace Modules::RP::EventHandlers
