/*
 * Describes the feedback components to the registry, pairing each type name and field name with a
 * C++ class and member. The strings are separate from the C++ identifiers, so renaming a member
 * does not rename its registered field.
 */
#include "feedback/Registration.h"

#include "feedback/MusicPlayer.h"
#include "feedback/MusicSwitchButton.h"
#include "feedback/SoundController.h"
#include "feedback/SoundSwitchButton.h"
#include "feedback/VibroSettingsInstaller.h"
#include "feedback/VibroSwitchButton.h"

namespace Modules::RP {

void RegisterFeedbackTypes(Engine::ComponentRegistry& registry) {
    using S = SoundController;
    registry.Component<S>("SoundController")
        .Bool("SoundEnabled", &S::SoundEnabled, true)
        .ComponentList("_audioSource", &S::_audioSource)
        .AssetRef("_click", &S::_click)
        .AssetRef("_shoot", &S::_shoot)
        .AssetRef("_hit", &S::_hit)
        .AssetRef("_playerHit", &S::_playerHit)
        .AssetRef("_activeObject", &S::_activeObject)
        .AssetRef("_levelWin", &S::_levelWin)
        .AssetRef("_levelFail", &S::_levelFail)
        .AssetRef("_coin", &S::_coin)
        .AssetRef("_onLadderFall", &S::_onLadderFall)
        .AssetRef("_kill", &S::_kill)
        .AssetRef("_armorBreak", &S::_armorBreak)
        .AssetRef("_ladderPlanted", &S::_ladderPlanted)
        .AssetRef("_barrelRoll", &S::_barrelRoll)
        .AssetRef("_screenSwitch", &S::_screenSwitch);

    // Without a source, MusicPlayer::Apply returns early: the setting can still be flipped and
    // stored, but no tune plays.
    registry.Component<MusicPlayer>("MusicPlayer").ComponentRef("_source", &MusicPlayer::_source);

    using VibroService::VibroSwitchButton;
    // Registered by name alone, with no fields.
    registry.Component<VibroService::VibroSettingsInstaller>("VibroSettingsInstaller");
    // The setting itself comes from the application container, not from content.
    registry.Component<VibroSwitchButton>("VibroSwitchButton")
        .ObjectRef("_activeView", &VibroSwitchButton::_activeView)
        .ObjectRef("_inActiveView", &VibroSwitchButton::_inActiveView);
    registry.Component<SoundSwitchButton>("SoundSwitchButton")
        .ObjectRef("_activeView", &SoundSwitchButton::_activeView)
        .ObjectRef("_inActiveView", &SoundSwitchButton::_inActiveView);
    // The two views must not be swapped: UpdateView activates the first while the music is on and
    // the second while it is off, and skips one that is not set. The change count is left out
    // because UpdateView fills it in whenever the toggle is enabled.
    registry.Component<MusicSwitchButton>("MusicSwitchButton")
        .ObjectRef("_activeView", &MusicSwitchButton::_activeView)
        .ObjectRef("_inActiveView", &MusicSwitchButton::_inActiveView);
}

} // namespace Modules::RP
