#pragma once
// Critical hits and headshots, rolled for every arrow hit of the frame from the engine's random
// source. A critical hit multiplies the hit's damage (the arrow's own, or the normal damage);
// a headshot, rolled after it, sets the damage to HeadshotDamage. Each miss of a counted hit (an
// arrow that has not ricocheted) raises the next chance by the configured step; a success returns
// the count to 0. The counters last for the whole session.
#include <cstdint>

#include "data/config/GameConfig.h"
#include "game/shooting/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade {

class CritAndHeadshotProcessing final : public Ecs::IRunSystem {
public:
    // The damage of a headshot: more than any enemy's health.
    static constexpr float HeadshotDamage = 999.0f;

    void Inject(Ecs::Injector& in) { in(_world)(_config)(_upgrades)(_hits); }
    // Rolls every hit signal of the frame and rewrites its damage on success.
    void Run(Ecs::Systems& systems) override;

    int32_t NumberOfNonCrit() const { return _numberOfNonCrit; }
    int32_t NumberOfNonHeadshot() const { return _numberOfNonHeadshot; }

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<Shooting::Components::BulletHittedEnemySignal>> _hits;
    int32_t _numberOfNonCrit = 0;
    int32_t _numberOfNonHeadshot = 0;
};

} // namespace Modules::RP::PlayerUpgrade
