/*
 * Turns one frame's state entries and signals into analytics events: Run sends the level events
 * first, then hands the level index to SendFunnel for the milestones. Nothing is queued, so a
 * signal counts only if it is present when Run executes. Both methods read the same filters,
 * mostly through Count, so several matches in one frame still give one event; chosen upgrades
 * differ, with one event for each entity.
 */
#include "analytics/VelmoraAnalyticsEventDispatcher.h"

#include <string>

#include "data/progress/ProgressionInfo.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/store/GlobalStore.h"

namespace Modules::RP {

VelmoraAnalyticsLevel VelmoraAnalyticsEventDispatcher::VelmoraAnalytics() {
    return GetLevel(PlayerLevel::ProgressionInfo::Next(PlayerLevel::ProgressionInfo::CurrentLevel));
}

void VelmoraAnalyticsEventDispatcher::Run(Ecs::Systems&) {
    const bool completed = _completed.Count() > 0;
    if (_gamePlay.Count() > 0) VelmoraAnalytics().ProgressionStart();
    if (completed) VelmoraAnalytics().ProgressionComplete();
    if (_failed.Count() > 0) VelmoraAnalytics().ProgressionFailed();
    if (completed)
        for (int entity : _newUpgrade) {
            const auto upgrade = _newUpgrade.Get<PlayerUpgrade::Components::NewUpgradeSignal>(entity).Upgrade;
            VelmoraAnalytics().CustomEvent("player_newBonus_" +
                                           std::string(Data::PlayerUpgrades::UpgradeTypeToString(upgrade)));
        }
    SendFunnel(PlayerLevel::ProgressionInfo::CurrentLevel);
}

void VelmoraAnalyticsEventDispatcher::SendFunnel(int level) {
    const bool completedWithBonus = _completed.Count() > 0 && _newUpgrade.Count() > 0;
    const bool nextLevel = _nextLevel.Count() > 0;
    const bool skip = _skipTTS.Count() > 0;
    const auto send = [](const char* name) { VelmoraAnalytics().CustomEvent(name); };

    if (level == 0) {
        Engine::KeyValueStore& store = Engine::Prefs();
        // The key is saved before the event goes out, so a stop between the two loses the event
        // instead of repeating it after a restart.
        if (_killed.Count() > 0 && !store.HasKey(FIRST_ENEMY_KILL)) {
            store.SetInt(FIRST_ENEMY_KILL, 1);
            store.Save();
            send("player_event_1_lvl1FirstKill");
        }
        if (_lastKill.Count() > 0) send("player_event_2_lvl1LastKill");
        if (completedWithBonus) send("player_event_3_lvl1BonusSelected");
    } else if (level == 1) {
        if (nextLevel && skip) send("player_event_4_lvl1NextWaveClicked");
        if (nextLevel && !skip) send("player_event_5_lvl1MenuClicked");
        // Each frame with an interaction takes the next name, whichever object was touched: index
        // 0, 1, 2, then nothing more. The test against 3 also keeps the index inside the array.
        if (_interacted.Count() > 0 && _numberOfLadderInteracted < 3) {
            static constexpr const char* Ladders[] = {"player_event_6_lvl2InteractedWithTutorialLadder",
                                                      "player_event_7_lvl2InteractedWithLadder1",
                                                      "player_event_8_lvl2InteractedWithLadder2"};
            send(Ladders[_numberOfLadderInteracted++]);
        }
        if (completedWithBonus) send("player_event_9_lvl2BonusSelected");
    } else if (level == 2) {
        if (nextLevel && skip) send("player_event_10_lvl1NextWaveClicked");
        if (nextLevel && !skip) send("player_event_11_lvl1MenuClicked");
    } else if (level == 3) {
        if (_barrelShopShowed.Count() > 0) send("player_event_12_lvl4BarrelShopShowed");
        if (_gamePlay.Count() > 0) {
            // Counted once, as play begins; three or more barrels send no event.
            const int barrels = _barrels.Count();
            if (barrels == 1) send("player_event_13_lvl4OneBarrelsHave");
            if (barrels == 2) send("player_event_14_lvl4TwoBarrelsHave");
            if (barrels == 0) send("player_event_15_lvl4ZeroBarrelsHave");
        }
    }
}

} // namespace Modules::RP
