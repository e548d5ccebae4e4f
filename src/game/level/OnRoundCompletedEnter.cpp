#include "game/level/OnRoundCompletedEnter.h"

#include "data/progress/PlayerDataSerializer.h"
#include "data/progress/ProgressionInfo.h"
#include "game/level/LevelReward.h"
#include "game/level/ScreenRequest.h"

namespace Modules::RP::EventHandlers {

void OnRoundCompletedEnter::Run(Ecs::Systems&) {
    if (_entered.Count() == 0) return;
    RequestScreen(*_world, UI::MainScreens::RoundCompleted);
    _wallets->TransitRewardToPlayer();
    Currency::Wallet& player = _wallets->Player();
    player.SetAmount(Currency::AddAmounts(
        player.Amount(),
        LevelReward(_config->MoneyUpgradeValue, _config->CoinsForLevelComplete, _upgrades->MoneyBought)));
    ++PlayerLevel::ProgressionInfo::CurrentLevel;
    PlayerLevel::ProgressionInfo::Save();
    for (int entity : _players)
        Data::PlayerDataSerializer::SaveHP(_players.Get<Player::Components::Player>(entity).CurrentHP);
}

} // namespace Modules::RP::EventHandlers
