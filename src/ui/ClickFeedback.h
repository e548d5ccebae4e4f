#pragma once
// The feedback of the game's state controls: the click sound (when a sound controller exists) and a
// light haptic pulse (when vibration is enabled).
namespace Modules::RP::UI::SceneComponents {

// Plays the click sound and a light haptic pulse.
void PlayClickFeedback();

} // namespace Modules::RP::UI::SceneComponents
