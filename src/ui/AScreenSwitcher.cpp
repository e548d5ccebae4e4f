/*
 * Passes a show or hide along the screen's chains: each step asks the screen for the switcher
 * after its position and runs it with that position plus one. An unset screen ends the run
 * quietly.
 */
#include "ui/AScreenSwitcher.h"

#include "ui/ECSUIScreen.h"

namespace UICoreECS {

void AScreenSwitcher::Init(ECSUIScreen& screen) {
    _uiScreen = &screen;
}

void AScreenSwitcher::ShowNext(int current) {
    ECSUIScreen* screen = _uiScreen.Get();
    if (!screen) return;
    if (AScreenSwitcher* next = screen->Next(screen->ShowSwitchersChain(), current)) next->Show(current + 1);
}

void AScreenSwitcher::HideNext(int current) {
    ECSUIScreen* screen = _uiScreen.Get();
    if (!screen) return;
    if (AScreenSwitcher* next = screen->Next(screen->HideSwitchersChain(), current)) next->Hide(current + 1);
}

void AScreenSwitcher::LockChain() {
    if (ECSUIScreen* screen = _uiScreen.Get()) screen->LockSwithcer(this);
}

void AScreenSwitcher::UnlockChain() {
    // Passing true would also call StopChain on the lock's holder, which may be this very
    // switcher.
    if (ECSUIScreen* screen = _uiScreen.Get()) screen->UnlockSwithcer(false);
}

} // namespace UICoreECS
