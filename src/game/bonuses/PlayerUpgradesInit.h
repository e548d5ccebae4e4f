#pragma once
// Restores the session's bonuses and bought upgrades once, when the game group is initialised: one
// load signal per stored bought upgrade and per stored bonus level above 0, and always one for the
// wall strength so the wall level is set even when nothing is stored.
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade {

class PlayerUpgradesInit final : public Ecs::IInitSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world); }
    // Raises the load signals from storage.
    void Init(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP::PlayerUpgrade
