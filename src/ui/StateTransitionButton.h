#pragma once
// A result-screen button that moves the game on: a click enters the authored state through the state
// factory (NextLevelWithoutTTS first raises SkipTTSTag; BarrelShop only raises ShowBarrelShopTag),
// then plays the click sound and a light haptic pulse.
// Limitations: a click before the screen initialised the button does nothing.
#include <cstdint>

#include "ui/WordEventButton.h"

namespace Modules::RP::UI::SceneComponents {

class StateTransitionButton : public UICoreECS::WordEventButton {
public:
    enum class States : int32_t {
        NextLevelState = 0,
        GamePlayState = 1,
        RoundCompletedState = 2,
        RoundFailedState = 3,
        RestartRoundState = 4,
        NextLevelWithoutTTS = 5,
        BarrelShop = 6,
    };

    States _state = States::NextLevelState;

    // The click handler: requests the state (see the banner).
    void Do() override;
};

} // namespace Modules::RP::UI::SceneComponents
