#pragma once
// Recomputes the archer's maximum health when the more-health bonus changes (taken, restored, reset)
// or a health upgrade is bought: the base health times the bonus multiplier, plus the bought share.
// The current health moves up by what the new maximum adds over the base health (capped at the new
// maximum) and is saved. Acts once per frame however many signals arrive.
#include "data/config/GameConfig.h"
#include "game/player/Components.h"
#include "game/upgrades/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade {

class AddMoreHPProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_signals)(_players)(_upgrades)(_config); }
    // Applies the new maximum to every archer in a frame with an AddMoreHPSignal.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::FilterInject<Ecs::Inc<Components::AddMoreHPSignal>> _signals;
    Ecs::FilterInject<Ecs::Inc<Player::Components::Player>> _players;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::Shared<Data::GameConfig> _config;
};

} // namespace Modules::RP::PlayerUpgrade
