#pragma once
// Starts a wall climb for every entity whose wall trigger touched the wall this frame (any game
// state): a climb record from where it stands up to the top of the wall in use (its height and
// depth, the entity's own x), replacing any climb in progress. Without a level entity the climb
// goes 6 units straight up. A carrier still holding its ladder does not climb: it plants the ladder
// first (climbing with it would leave it on the wall as a carrier, never a target, and the round could
// never end).
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/level/Level.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"

namespace Modules::RP::Enemy::Systems {

class WallClimbStartProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_upgrades)(_touched)(_levels); }
    // Starts the wall climbs (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<ViewHub::SceneView, InteractionObject::Components::WallTouchedSignal>,
                      Ecs::Exc<Components::EnemyWithLadder>>
        _touched;
    Ecs::FilterInject<Ecs::Inc<Level::Components::Level>> _levels;
};

} // namespace Modules::RP::Enemy::Systems
