#pragma once
// A loading view driven by an animator (a show and a hide state) with an optional progress slider.
// Show enables the view and plays the show state unless it is already shown (it starts as shown, so
// the first Show only enables it); Hide plays the hide state and leaves the view enabled: the hide
// animation is expected to call Disable at its end (a clip event naming "Disable").
// Limitations: a missing animator or slider is skipped without a message.
#include <string>

#include "levelspawner/LevelLoadingView.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

namespace Modules::LevelSpawner {

class AnimatedLevelLoadingView : public LevelLoadingView {
public:
    Engine::Ref<Engine::Animator> _animator; // plays the show and hide states
    Engine::Ref<Engine::Slider> _progress;   // the progress bar, when _hasProgressView
    bool _hasProgressView = false;
    std::string _showCode = "Show";
    std::string _hideCode = "Hide";
    bool _shown = true;

    // Enables the view; plays the show state when it was hidden.
    void Show() override;
    // Plays the hide state; the view stays enabled.
    void Hide() override;
    // Moves the slider to `progress` when there is one.
    void RecordProgress(float progress) override;
    // Activates the view's object and resets the slider.
    void Enable();
    // Deactivates the view's object (the end of the hide animation).
    void Disable();

protected:
    void DeclareMethods(Engine::MethodTable& table) override;

private:
    // Plays `state` on layer 0 from its start.
    void PlayState(const std::string& state);
};

} // namespace Modules::LevelSpawner
