/*
 * Settles a loss in a single run on the state's entry. Only the reward goes through the wallet;
 * the enemies and ladders still in the world are then switched to their end-of-round look, and the
 * saved level is rewound last.
 */
#include "game/level/OnRoundFailedEnter.h"

#include "data/progress/ProgressionInfo.h"
#include "feedback/SoundController.h"
#include "game/enemy/EnemyAnimations.h"
#include "game/level/LevelReward.h"
#include "game/level/ScreenRequest.h"

namespace Modules::RP::EventHandlers {

void OnRoundFailedEnter::Run(Ecs::Systems&) {
    if (_entered.Count() == 0) return;
    RequestScreen(*_world, UI::MainScreens::RoundFailed);
    Currency::Wallet& player = _wallets->Player();
    player.SetAmount(Currency::AddAmounts(
        player.Amount(),
        LevelReward(_config->MoneyUpgradeValue, _config->CoinsForLevelFail, _upgrades->MoneyBought)));
    for (int entity : _enemies) {
        // An enemy without animations is skipped alone; the others still get their win call, which
        // differs for those with Climbing.
        auto* animations = _enemies.Get<Enemy::Components::Enemy>(entity).Animations.Get();
        if (!animations) continue;
        if (_world->Has<InteractionObject::Components::Climbing>(entity)) animations->OnWinAfterClimb();
        else animations->OnWin();
    }
    for (int entity : _ladders)
        _ladders.Get<InteractionObject::Components::Ladder>(entity).SetActiveProgressBar(false, 0);
    const int world = _config->GetWorldNumber();
    // In world 1 CurrentLevel is neither changed nor saved here, so the level just lost stays
    // current. In world 3 it becomes the result of GetFirstLevelOfWorld(3).
    if (world >= 2) {
        PlayerLevel::ProgressionInfo::CurrentLevel = _config->GetFirstLevelOfWorld(world);
        PlayerLevel::ProgressionInfo::Save();
    }
    if (SoundController* sound = SoundController::Instance()) sound->OnLevelFail();
}

} // namespace Modules::RP::EventHandlers
