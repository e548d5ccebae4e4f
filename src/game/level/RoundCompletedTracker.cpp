/*
 * Tests the win conditions as a row of early returns, then takes one of two endings.
 */
#include "game/level/RoundCompletedTracker.h"

#include <vector>

#include "feedback/SoundController.h"
#include "game/common/Components.h"
#include "game/level/ScreenRequest.h"
#include "states/StateFactory.h"

namespace Modules::RP {

void RoundCompletedTracker::Run(Ecs::Systems&) {
    if (_gamePlay.Count() == 0) return;
    // Before the last wave, a field without enemies may only be a pause between waves.
    if (_spawned.Count() == 0) return;
    if (_fallen.Count() != 0) return;
    if (_enemies.Count() != 0) return;

    if (_config->IsWorldLastLevel()) {
        EventGroup::StateFactory::CreateState<EventGroup::RoundCompletedState>(*_world);
        // The win sound and LastEnemyKilled belong to the other ending and are not raised on this
        // path.
        return;
    }
    EventHandlers::RequestScreen(*_world, UI::MainScreens::PlayerBonuses);
    std::vector<int> playing;
    for (int entity : _gamePlay) playing.push_back(entity);
    // With GamePlayState gone, the first check stops later runs, so the bonus screen is requested
    // once.
    for (int entity : playing) _world->DelEntity(entity);
    if (SoundController* sound = SoundController::Instance()) sound->OnLevelWin();
    _world->Add<Components::LastEnemyKilled>(_world->NewEntity());
}

} // namespace Modules::RP
