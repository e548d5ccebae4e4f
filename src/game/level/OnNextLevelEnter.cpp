/*
 * Works in two steps on different events: the entry block asks for the level, and the block above
 * it answers the signal that the level exists.
 */
#include "game/level/OnNextLevelEnter.h"

#include "data/progress/ProgressionInfo.h"
#include "game/level/ScreenRequest.h"
#include "ui/Components.h"
#include "ui/UIUpdate.h"

namespace Modules::RP::EventHandlers {

void OnNextLevelEnter::Run(Ecs::Systems&) {
    if (_spawned.Count() != 0 && _nextLevel.Count() != 0) {
        if (_skipTTS.Count() != 0 && _config->GetWorldWaveNumber() != 1)
            _world->Add<InteractionObject::Components::ShowBarrelShopTag>(_world->NewEntity());
        else
            RequestScreen(*_world, UI::MainScreens::TTS);
        // Cleared after either branch, so a tag that was overruled on wave 1 of a world cannot
        // skip a later start screen.
        _skipTTS.GetPool<Components::SkipTTSTag>().DelAll();
    }

    if (_entered.Count() != 0) {
        // CurrentLevel is read here, so it must already be advanced or rewound when the state is
        // entered.
        _world->Add<LevelSpawner::SpawnLevelSignal>(_world->NewEntity()).LevelID =
            PlayerLevel::ProgressionInfo::CurrentLevel;
        _wallets->ClearReward();
        RequestScreen(*_world, UICoreECS::HideAllScreensID);
        _world->Add<UICoreECS::UIUpdate>(_world->NewEntity());
    }
}

} // namespace Modules::RP::EventHandlers
