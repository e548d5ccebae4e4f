#pragma once
// Ends the round as lost: during gameplay, once no archer is left, requests RoundFailedState. The
// state cleanup of the same frame removes the gameplay state, so this fires once per round.
#include "game/player/Components.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP {

class RoundFailedTracker final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_gamePlay)(_players); }
    // Requests RoundFailedState when a gameplay state exists and no Player does.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Player::Components::Player>> _players;
};

} // namespace Modules::RP
