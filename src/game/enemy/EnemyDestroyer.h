#pragma once
// Turns dying enemies (DestroySignal) into dead bodies: pays the kill's coins into the player's
// wallet, plays the death (dead material, sinking), throws the ragdoll with a randomised push,
// removes Enemy and destroys the entity (and its object) after 2 × DisappearWaiter seconds.
#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/common/Components.h"
#include "game/enemy/Components.h"
#include "platform/ecs/Systems.h"
#include "view/toolbox/Components.h"

namespace Modules::RP::Enemy::Systems {

class EnemyDestroyer final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_wallets)(_dying); }
    // Handles every dying enemy (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Currency::WalletsFacade> _wallets;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, Toolbox::RagdollRef, RP::Components::DestroySignal>> _dying;
};

} // namespace Modules::RP::Enemy::Systems
