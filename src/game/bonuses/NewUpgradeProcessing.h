#pragma once
// Applies bonuses: for every NewUpgradeSignal of the frame, the bonus level (the stored one when
// loading, else one more) goes into its PlayerUpgrades field or raises its instant signal, and the
// levels are written back to storage. Several signals of one type in a frame each count once.
#include "data/config/GameConfig.h"
#include "game/upgrades/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::PlayerUpgrade {

class NewUpgradeProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_upgrades)(_signals); }
    // Applies this frame's bonus signals.
    void Run(Ecs::Systems& systems) override;

private:
    // Puts `level` of `type` into effect.
    void Apply(Data::PlayerUpgradeType type, int32_t level);
    // Raises a signal of type T on an entity of its own.
    template <class T> void Raise() { _world->Add<T>(_world->NewEntity()); }

    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<Components::NewUpgradeSignal>> _signals;
    std::vector<int32_t> _levels; // working copy of the stored levels, reused between frames
};

} // namespace Modules::RP::PlayerUpgrade
