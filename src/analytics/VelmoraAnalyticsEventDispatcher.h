#pragma once
// Reports progression to the publisher's analytics: level start, completion and failure, the bonus
// chosen after a level, and a fixed funnel of first-session milestones on the first four levels.
// It only observes the frame's state entries and signals; the level number is the saved level + 1.
// Limitations: the ladder-interaction count lives as long as the system (not saved).
#include <string_view>

#include "analytics/VelmoraAnalytics.h"
#include "game/common/Components.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/upgrades/Components.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP {

class VelmoraAnalyticsEventDispatcher final : public Ecs::IRunSystem {
public:
    // Store key: the first-kill event has been sent on this installation.
    static constexpr std::string_view FIRST_ENEMY_KILL = "rk_rp_first_enemy_kill";

    void Inject(Ecs::Injector& in) {
        in(_gamePlay)(_completed)(_failed)(_nextLevel)(_killed)(_lastKill)(_newUpgrade)(_skipTTS)(_interacted)(
            _barrelShopShowed)(_barrels);
    }
    // Sends this frame's events.
    void Run(Ecs::Systems& systems) override;

private:
    // The level object of the current level.
    static VelmoraAnalyticsLevel VelmoraAnalytics();
    // Sends the funnel events of level index `level`.
    void SendFunnel(int level);

    template <class State> using Entered = Ecs::FilterInject<Ecs::Inc<State, EventGroup::StateEnter>>;
    Entered<EventGroup::GamePlayState> _gamePlay;
    Entered<EventGroup::RoundCompletedState> _completed;
    Entered<EventGroup::RoundFailedState> _failed;
    Entered<EventGroup::NextLevelState> _nextLevel;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::Enemy, Components::DestroySignal>> _killed;
    Ecs::FilterInject<Ecs::Inc<Components::LastEnemyKilled>> _lastKill;
    Ecs::FilterInject<Ecs::Inc<PlayerUpgrade::Components::NewUpgradeSignal>> _newUpgrade;
    Ecs::FilterInject<Ecs::Inc<Components::SkipTTSTag>> _skipTTS;
    Ecs::FilterInject<Ecs::Inc<InteractionObject::Components::PlayerInteractedSignal>> _interacted;
    Ecs::FilterInject<Ecs::Inc<InteractionObject::Components::BarrelShopShowedSignal>> _barrelShopShowed;
    Ecs::FilterInject<Ecs::Inc<InteractionObject::Components::Barrel>> _barrels;
    int _numberOfLadderInteracted = 0;
};

} // namespace Modules::RP
