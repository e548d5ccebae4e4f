#pragma once
// Counts the archer's reload down by the frame time, in gameplay only (a reload pauses outside it),
// and removes Reload once it reaches 0; the next shot can come in the following frame.
#include "core/ecs/TimeService.h"
#include "game/player/Components.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP::Player::Systems {

class PlayerReloadProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_time)(_gamePlay)(_reloads); }
    // Advances every reload.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Components::Reload>> _reloads;
};

} // namespace Modules::RP::Player::Systems
