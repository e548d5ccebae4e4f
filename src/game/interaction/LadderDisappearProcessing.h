#pragma once
// Knocks over the ladders the archer activated this frame (during gameplay only): the bar hides, the
// ladder swings back and falls flat (LadderDisappearTime, in-cubic), its landing effect and sound
// play, it waits LadderWaitBeforeScaleDown and shrinks away in SCALE_TIME. Its climbers become
// children of the ladder and stop being enemies (they fall and vanish with it and pay nothing). A
// LadderFallen entity waits for the landing to crush what lies below; the ladder loses Ladder (no
// longer a target or climbed) and is destroyed once the whole fall is over.
// Limitations: without a TweenManager the ladder is left where it stands (it is still destroyed).
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"
#include "view/SceneView.h"

namespace Modules::RP::InteractionObject::Systems {

class LadderDisappearProcessing final : public Ecs::IRunSystem {
public:
    // Seconds the fallen ladder takes to shrink to nothing.
    static constexpr float SCALE_TIME = 0.2f;

    void Inject(Ecs::Injector& in) { in(_world)(_config)(_gamePlay)(_activated)(_climbers); }
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Components::Ladder, ViewHub::SceneView, Components::PlayerInteractedSignal>>
        _activated;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::Enemy, Components::Climbing, ViewHub::SceneView>> _climbers;
};

} // namespace Modules::RP::InteractionObject::Systems
