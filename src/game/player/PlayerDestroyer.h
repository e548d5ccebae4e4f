#pragma once
// The archer's death: plays the death animation, saves the bar's maximum as the saved health (the
// next attempt starts at full health) and removes Player. The entity and its scene object stay, so
// the death animation keeps playing; a DestroySignal on an archer without Player does nothing.
// Limitations: without a health bar (a content error) nothing is saved, logged.
#include "game/common/Components.h"
#include "game/player/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::Player::Systems {

class PlayerDestroyer final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_dead); }
    // Handles every archer carrying DestroySignal.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<Components::Player, Modules::RP::Components::DestroySignal>> _dead;
};

} // namespace Modules::RP::Player::Systems
