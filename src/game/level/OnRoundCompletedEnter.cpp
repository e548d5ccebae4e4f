/*
 * Settles a win in a single run on the state's entry: first the money, then the level, then the
 * players.
 */
#include "game/level/OnRoundCompletedEnter.h"

#include "data/progress/PlayerDataSerializer.h"
#include "data/progress/ProgressionInfo.h"
#include "game/level/LevelReward.h"
#include "game/level/ScreenRequest.h"
#include "game/player/PlayerAnimations.h"

namespace Modules::RP::EventHandlers {

void OnRoundCompletedEnter::Run(Ecs::Systems&) {
    if (_entered.Count() == 0) return;
    RequestScreen(*_world, UI::MainScreens::RoundCompleted);
    _wallets->TransitRewardToPlayer();
    Currency::Wallet& player = _wallets->Player();
    // Amount() is read after the transfer above, so the level reward is added to a balance that
    // already holds the round reward.
    player.SetAmount(Currency::AddAmounts(
        player.Amount(),
        LevelReward(_config->MoneyUpgradeValue, _config->CoinsForLevelComplete, _upgrades->MoneyBought)));
    // Advanced before Save, so that the next level is stored and not the one just won.
    PlayerLevel::ProgressionInfo::CurrentLevel =
        PlayerLevel::ProgressionInfo::Next(PlayerLevel::ProgressionInfo::CurrentLevel);
    PlayerLevel::ProgressionInfo::Save();
    for (int entity : _players) {
        const auto& player = _players.Get<Player::Components::Player>(entity);
        // Only the animation depends on this reference; the health below is saved without it too.
        if (Player::SceneComponents::PlayerAnimations* animations = player.Animations.Get()) animations->OnWin();
        Data::PlayerDataSerializer::SaveHP(player.CurrentHP);
    }
}

} // namespace Modules::RP::EventHandlers
