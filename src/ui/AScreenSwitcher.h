#pragma once
// The chain protocol of screen switchers: a screen has an ordered show chain and hide chain of
// switchers; running a chain starts at position 0 and each switcher passes on to the next one of
// its chain (ShowNext continues in the show chain, HideNext always in the hide chain). A switcher
// that runs a timed routine takes the screen's lock (LockChain) so that a later show or hide can stop
// it. The base class only passes on; concrete switchers animate and then pass on.
// Limitations: a switcher belongs to one screen (UiScreen), set when the screen is initialised.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace UICoreECS {

class ECSUIScreen;

class AScreenSwitcher : public Engine::Component {
public:
    // The screen this switcher belongs to.
    Engine::Ref<ECSUIScreen> _uiScreen;

    ECSUIScreen* GetUiScreen() const { return _uiScreen.Get(); }
    void SetUiScreen(ECSUIScreen* screen) { _uiScreen = screen; }

    // Binds the switcher to its screen.
    virtual void Init(ECSUIScreen& screen);
    // Stops whatever the switcher is running (nothing in the base class).
    virtual void StopChain() {}
    // Runs this switcher as position `current` of the show chain (the base passes on).
    virtual void Show(int current) { ShowNext(current); }
    // Runs this switcher as position `current` of the hide chain (the base passes on).
    virtual void Hide(int current) { HideNext(current); }
    // Starts the show chain's switcher after position `current`, if any.
    virtual void ShowNext(int current);
    // Starts the hide chain's switcher after position `current`, if any.
    virtual void HideNext(int current);

    // Show(0) / Hide(0).
    void Show() { Show(0); }
    void Hide() { Hide(0); }
    // Takes the screen's lock, stopping the chain of the switcher that held it.
    void LockChain();
    // Releases the screen's lock without stopping anything.
    void UnlockChain();
};

} // namespace UICoreECS
