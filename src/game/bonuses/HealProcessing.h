#pragma once
// Heals the archer to full (the health bar's maximum) in a frame with a HealSignal: the healing
// bonus, its restore at start-up and the bonus reset at a world's first level.
#include "game/player/Components.h"
#include "game/upgrades/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade {

class HealProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_signals)(_players); }
    // Sets every archer's health to its maximum, once however many signals arrive.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::FilterInject<Ecs::Inc<Components::HealSignal>> _signals;
    Ecs::FilterInject<Ecs::Inc<Player::Components::Player>> _players;
};

} // namespace Modules::RP::PlayerUpgrade
