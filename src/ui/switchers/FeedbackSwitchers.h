#pragma once
// The game's two feedback switchers, placed in show chains: a result sound (won or lost) and a haptic
// pulse of an authored strength (only while vibration is on). Both pass straight on; hiding only
// passes on.
#include <cstdint>

#include "platform/services/Haptics.h"
#include "ui/AScreenSwitcher.h"

namespace Modules::RP::SceneComponents {

enum class SoundType : int32_t {
    Win = 0,
    Loose = 1,
};

// Plays the level-won sound (Win) or the level-failed sound (Loose) when its screen is shown.
class SoundSwitcher : public UICoreECS::AScreenSwitcher {
public:
    SoundType _soundType = SoundType::Win;

    void Show(int current) override;
};

} // namespace Modules::RP::SceneComponents

// A haptic pulse of `_vibroType` when its screen is shown, if vibration is enabled.
class VibroSwitcher : public UICoreECS::AScreenSwitcher {
public:
    Engine::Haptics::HapticStrength _vibroType = Engine::Haptics::HapticStrength::Light;

    void Show(int current) override;
};
