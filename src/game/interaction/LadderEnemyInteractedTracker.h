#pragma once
// Starts the climbs: during gameplay, whatever entity entered a ladder's climbing trigger this frame
// and is not climbing yet gets Climbing up that ladder (from its foot to its top, as they stand now).
// An entity already climbing is not redirected; a collider without an entity starts nothing. The
// trigger's collision layers decide who can reach it. A carrier still holding its own ladder does not
// climb another one: on the wall it would stay a carrier that nobody shoots, and the round never ends.
#include "core/ecs/TimeService.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "physicsbridge/Components.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP::InteractionObject::Systems {

class LadderEnemyInteractedTracker final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_time)(_gamePlay)(_ladders); }
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Components::Ladder, UPhysics::Triggered>> _ladders;
};

} // namespace Modules::RP::InteractionObject::Systems
