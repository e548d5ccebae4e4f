/*
 * Runs a screen from its set-up to its hiding. Init ties the switchers and extensions to the
 * screen and its world. Show and Hide then stop the switcher holding the lock and start the first
 * one of a chain, or switch the scene object on or off when no chain is set. Switchers call back
 * into Next to find their follower, and into the lock functions around timed routines.
 */
#include "ui/ECSUIScreen.h"

#include "platform/ecs/World.h"
#include "platform/services/Log.h"
#include "platform/ui/RectTransform.h"
#include "ui/Components.h"

namespace UICoreECS {

namespace {
AScreenSwitcher* First(const ECSUIScreen::Chain& chain) {
    return chain.empty() ? nullptr : chain.front().Get();
}
} // namespace

void ECSUIScreen::Awake() {
    Bind(_onShow, _onShowCalls);
    Bind(_onHide, _onHideCalls);
}

void ECSUIScreen::Bind(ScreenEvent& event, const std::vector<ScreenCall>& calls) {
    for (const ScreenCall& call : calls) {
        Engine::Component* target = call.Component.Get();
        if (!target) continue;
        // Names are checked while binding, so a wrong one is logged once and not at every show or
        // hide.
        if (!target->HasMethod(call.Method)) {
            Engine::Log::Error("ECSUIScreen on '" + GetSceneObject().GetName() + "': '" +
                               target->GetSceneObject().GetName() + "' has no method '" + call.Method +
                               "' to call on its show or hide event; the call is left out");
            continue;
        }
        // The listener keeps copies of the Ref and the name, so a target destroyed later is
        // skipped.
        event.AddListener([ref = call.Component, method = call.Method] {
            if (Engine::Component* component = ref.Get()) component->CallMethod(method);
        });
    }
}

ECSUIScreen& ECSUIScreen::Init(Ecs::World& world, int entity, int id, int layer) {
    InitChain(_showSwitchersChain);
    InitChain(_hideSwitchersChain);
    _world = &world;
    ID = id;
    Layer = layer;
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        rect->AnchorMin = {0.0f, 0.0f};
        rect->AnchorMax = {1.0f, 1.0f};
        rect->Pivot = {0.5f, 0.5f};
    }
    // A copy: an extension's Init may not change which extensions get initialised.
    const auto extensions = _extensions;
    for (const auto& extension : extensions)
        if (AUIEntity* e = extension.Get()) e->Init(world, entity);
    return *this;
}

void ECSUIScreen::Show() {
    Enable();
    _onShow.Invoke();
}

void ECSUIScreen::Hide() {
    // The reverse order of Show: the hide calls run before Disable can switch the scene object
    // off.
    _onHide.Invoke();
    Disable();
}

void ECSUIScreen::InitChain(const Chain& chain) {
    for (const auto& switcher : chain)
        if (AScreenSwitcher* s = switcher.Get()) s->Init(*this);
}

void ECSUIScreen::Enable() {
    // Stops a routine still running from an earlier show or hide, so that it does not work against
    // this one.
    UnlockSwithcer(true);
    // Only a screen without a show chain is activated here; otherwise that is left to the
    // switchers.
    if (_showSwitchersChain.empty()) {
        GetSceneObject().SetActive(true);
        return;
    }
    if (AScreenSwitcher* first = First(_showSwitchersChain)) first->Show(0);
}

void ECSUIScreen::Disable() {
    UnlockSwithcer(true);
    if (!_hideSwitchersChain.empty()) {
        if (AScreenSwitcher* first = First(_hideSwitchersChain)) first->Hide(0);
    } else if (!_showSwitchersChain.empty()) {
        // The show chain's first switcher stands in for the hide. The base HideNext looks in the
        // hide chain, which is empty here, so it finds no second one.
        if (AScreenSwitcher* first = First(_showSwitchersChain)) first->Hide(0);
    } else {
        GetSceneObject().SetActive(false);
    }
}

void ECSUIScreen::ShowSelf() {
    if (!_world) return;
    auto& request = _world->Get<ShowScreenTag>(_world->NewEntity());
    request.Layer = Layer;
    request.ID = ID;
}

void ECSUIScreen::LockSwithcer(AScreenSwitcher* switcher) {
    // The holder is stopped even if it is `switcher` itself, so a switcher should take the lock
    // before it starts its routine.
    if (AScreenSwitcher* holder = _lock.Get()) holder->StopChain();
    _lock = switcher;
}

void ECSUIScreen::UnlockSwithcer(bool checkLock) {
    if (checkLock)
        if (AScreenSwitcher* holder = _lock.Get()) holder->StopChain();
    _lock.Reset();
}

AScreenSwitcher* ECSUIScreen::Next(const Chain& chain, int current) const {
    // A current of -1 wraps round to index 0, the first switcher. In a chain of three, current 1
    // gives index 2 and current 2 gives nullptr.
    const auto index = static_cast<std::size_t>(current) + 1;
    if (current < -1 || index >= chain.size()) return nullptr;
    return chain[index].Get();
}

} // namespace UICoreECS
